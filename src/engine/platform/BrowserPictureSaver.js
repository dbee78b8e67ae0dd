// The page's side of the browser's picture saver, linked in with --js-library (cmake/Web.cmake).
mergeInto(LibraryManager.library, {
    // Hands the bytes to the page as a file download; 0 when the page cannot make one.
    kesto_download: function(data, size, name) {
        try {
            var blob = new Blob([HEAPU8.slice(data, data + size)], {type: 'image/png'});
            var url = URL.createObjectURL(blob);
            var link = document.createElement('a');
            link.href = url;
            link.download = UTF8ToString(name);
            link.rel = 'noopener';
            document.body.appendChild(link);
            link.click();
            link.remove();
            // The download has its own copy once it started; the address goes after a while.
            setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
            return 1;
        } catch (e) {
            return 0;
        }
    },
});
