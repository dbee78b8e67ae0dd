// The page's side of the browser platform, linked in with --js-library (cmake/Web.cmake).
// Each reads or writes only what its name says; the shell page (web/shell.html) supplies
// Module.kestoSync and Module.kestoStop.
mergeInto(LibraryManager.library, {
    // The safe-area insets in CSS pixels, read from the page's probe element whose padding is
    // env(safe-area-inset-*): top, right, bottom, left.
    kesto_read_insets: function(out) {
        var probe = document.getElementById('safe-area');
        var style = probe ? getComputedStyle(probe) : null;
        var v = style ? [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft] : [];
        for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = parseFloat(v[i]) || 0;
    },

    kesto_set_canvas_data: function(canvas, name, value) {
        var c = document.querySelector(UTF8ToString(canvas));
        if (c) c.setAttribute(UTF8ToString(name), UTF8ToString(value));
    },

    kesto_vibrate: function(pattern, count) {
        if (!navigator.vibrate) return;
        var p = [];
        for (var i = 0; i < count; i++) p.push(HEAP32[(pattern >> 2) + i]);
        try { navigator.vibrate(p); } catch (e) {}
    },

    // 1 when shown; 0 when the page may not show notifications.
    kesto_notify: function(title, text) {
        if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
        try {
            new Notification(UTF8ToString(title), {body: UTF8ToString(text)});
            return 1;
        } catch (e) {
            return 0;
        }
    },

    // Asked once, inside a touch, and only when the game has reminders to show.
    kesto_ask_notifications: function() {
        if (typeof Notification === 'undefined' || Notification.permission !== 'default') return;
        try { Notification.requestPermission(); } catch (e) {}
    },

    kesto_open_tab: function(address) {
        try {
            window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
            return 1;
        } catch (e) {
            return 0;
        }
    },

    // The browser's back button. While the game wants back, the page sits on a history entry of
    // its own (state kestoBack); leaving that entry is a back press. Dropping the entry when back
    // is no longer wanted steps back over it, and that step is not a press.
    kesto_history_listen: function() {
        if (Module.kestoHistory) return;
        Module.kestoHistory = {ignore: 0, left: 0};
        // A reload keeps the entry it was on; it is a plain one for this page.
        if (history.state && history.state.kestoBack) history.replaceState(null, "");
        window.addEventListener('popstate', function(e) {
            var h = Module.kestoHistory;
            if (e.state && e.state.kestoBack) return;   // forward onto an entry of ours
            if (h.ignore > 0) { h.ignore--; return; }
            h.left++;
        });
    },

    kesto_history_push: function() { history.pushState({kestoBack: true}, ""); },

    kesto_history_drop: function() {
        if (!history.state || !history.state.kestoBack) return;
        Module.kestoHistory.ignore++;
        history.back();
    },

    // How many times the player left the entry since the last call.
    kesto_history_left: function() {
        var h = Module.kestoHistory;
        var n = h ? h.left : 0;
        if (h) h.left = 0;
        return n;
    },

    // Browsers keep sound suspended until the player touches the page.
    kesto_resume_sound: function() {
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
        }
    },

    kesto_sync_storage: function() {
        if (Module.kestoSync) Module.kestoSync();
    },

    // 1 while the page holds the game still: the phone is turned, or another tab took the game over.
    kesto_page_holds: function() { return Module.kestoHolds && Module.kestoHolds() ? 1 : 0; },

    // The page's word to the player while the graphics are gone (1) and when they are back (0).
    kesto_graphics_lost: function(lost) {
        if (Module.kestoGraphicsLost) Module.kestoGraphicsLost(!!lost);
    },

    kesto_stop: function(message) {
        var text = UTF8ToString(message);
        if (Module.kestoStop) Module.kestoStop(text);
        else console.error(text);
    },
});
