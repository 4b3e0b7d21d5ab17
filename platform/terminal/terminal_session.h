#pragma once
// Full-screen programs on the terminal.
//
// A program that draws into the text video buffer (the screen kit's
// programs: V-INFO, V-COLOR, V-LIGHT's help) calls BeginFullScreen() once
// before it draws; the screen kit does so when it sets up the video
// (SetVideo). From then on the terminal shows the video buffer of
// TheMachine(): the picture is brought up to date whenever the program
// waits for or tests a key (INT 16h), releases its time slice or idles,
// sleeps (SleepMs), and when it ends. Stream programs (V-CFG, V-CODE, ...)
// never call it and never touch the terminal's modes.
//
// The terminal is restored on every exit path (Exit, return from main,
// SIGINT, SIGTERM, SIGHUP, SIGQUIT): colours reset, cursor shown with its
// default shape, autowrap back on, the alternate screen left, raw input off.

namespace platform {

enum class ScreenPlace {
  Alternate,  // the user's screen comes back unchanged at exit
  Normal,     // the final picture stays on the terminal after exit
  Lines,      // a batch tool's messages: nothing is drawn while it runs; at
              // exit the rows from the top down to the cursor's row are
              // written as text lines (trailing blanks dropped) under the
              // user's shell prompt, on a terminal or a pipe alike
};

enum class FullScreenStart {
  Shown,       // the terminal shows the video buffer
  NoTerminal,  // standard output is no terminal (or TERM=dumb, which cannot
               // place the cursor): drawing works, nothing is shown
};

// What a terminal smaller than the text screen means for a program.
enum class SmallTerminal {
  Ends,        // the program cannot work without its screen
  DrawUnseen,  // a batch tool: its work goes on, only the picture is missing
};

// Starts showing the video buffer. A terminal narrower than the text screen
// or with fewer than 24 rows ends the program with exit code 1 after the
// notice "v-info: needs a terminal of at least 80x24; this one is 72x20" on
// standard error; with DrawUnseen the program goes on as without a
// terminal, after "v-light: the screen (80x24) is not shown: this terminal
// is only 72x20" (and later calls answer NoTerminal). A terminal of at least
// 24 rows but fewer than the screen's shows the rows that fit.
[[nodiscard]] FullScreenStart BeginFullScreen(ScreenPlace place = ScreenPlace::Alternate,
                                              SmallTerminal small = SmallTerminal::Ends);

// Leaves the alternate screen for the normal one and redraws the picture
// there, so that what is drawn from now on stays after exit (V-INFO's
// closing advertisement). Does nothing on the normal screen.
void MoveToNormalScreen();

// Brings the terminal's picture up to date; does nothing unless full-screen.
void RefreshScreen();

// Gives the terminal back now, as at exit: the picture is brought up to date,
// then the alternate screen is left and the modes restored, so that stream
// text written from here on (ConsoleWrite) lands on the user's normal screen
// (V-COLOR's report after its dialog). Does nothing unless full-screen.
void EndFullScreen();

}  // namespace platform
