#pragma once

namespace Engine {

// SIGINT and SIGTERM as a request to quit: the frame loop asks Received() each frame and
// ends the game as any quit does (the window closed, --frames reached), so everything
// shuts down in order. A second signal of either kind ends the process at once.
class StopSignals {
public:
    // Installs the handlers for the whole process (before the window opens, so they win).
    static void Install();
    // The signal that asked to stop, or 0.
    static int Received();
    // Name for the log ("SIGINT", "SIGTERM").
    static const char* Name(int signal);
};

}  // namespace Engine
