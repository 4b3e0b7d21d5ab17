#pragma once
// Full-screen programs on the terminal.
//
// A program that draws into the text video buffer (the screen kit's
// programs: V-INFO, V-COLOR, V-LIGHT's help) calls BeginFullScreen() once
// before it draws; the screen kit does so when it sets up the video
// (SetVideo). From then on the terminal shows the video buffer of
// TheMachine(): the picture is brought up to date whenever the program
// waits for or tests a key (INT 16h), releases its time slice or idles,
// sleeps (SleepMs, platform/terminal/wait.h), and when it ends. Stream programs (V-CFG, V-CODE, ...)
// never call it and never touch the terminal's modes.
//
// The terminal is restored on every exit path (Exit, return from main,
// SIGINT, SIGTERM, SIGHUP, SIGQUIT): colours reset, cursor shown with its
// default shape, autowrap back on, the alternate screen left, raw input off.

#include <cstdint>
#include <functional>

namespace platform {

enum class ScreenPlace {
  Alternate,  // the user's screen comes back unchanged at exit
  Normal,     // the final picture stays on the terminal after exit
  Lines,      // a batch tool's messages: nothing is drawn while it runs; at
              // exit the rows from the top down to the cursor's row are
              // written as text lines (trailing blanks and trailing empty
              // rows dropped) under the user's shell prompt, on a terminal
              // or a pipe alike; rows drawn in place (DrawRowsInPlace) are
              // left out on a terminal
};

enum class FullScreenStart {
  Shown,        // the terminal shows the video buffer
  NoTerminal,   // standard output is no terminal (or TERM=dumb, which cannot
                // place the cursor): drawing works, nothing is shown
  SizeUnknown,  // a terminal that reports its size as 0x0 (a serial
                // console until `stty rows 25 cols 80`): as NoTerminal
};

// What a terminal smaller than the text screen, or none, means for a program.
enum class SmallTerminal {
  Ends,        // the program cannot work without its screen (without a
               // terminal it draws unseen)
  PrintLines,  // a batch tool: without a terminal, or on one too small for
               // the text screen, it runs in the Lines place instead, so its
               // screen is written as text lines at exit
};

// What the colours of a program's picture are to it.
enum class ColourUse {
  Decoration,  // with NO_COLOR set the picture is shown without colours:
               // bright text bold, light backgrounds in reverse video,
               // underline and blink as the attribute says
  Content,     // the colours are what the program shows (V-COLOR's dialog):
               // kept under NO_COLOR
};

// Whether the picture waits for keys that only a terminal gives.
enum class KeyUse {
  Any,       // a wait for a key ends at the end of redirected input (Esc)
  Terminal,  // with standard input no terminal the picture is not shown
             // (NoTerminal): V-INFO's report is then printed as text
};

// Starts showing the video buffer. A terminal narrower than the text screen
// or with fewer than 24 rows ends the program with exit code 1 after the
// notice "v-info: needs a terminal of at least 80x24; this one is 72x20" on
// standard error, unless `small` is PrintLines. A terminal of at least 24
// rows but fewer than the screen's shows the rows that fit. What the first
// call decides holds for the run: later calls return the same.
[[nodiscard]] FullScreenStart BeginFullScreen(ScreenPlace place = ScreenPlace::Alternate,
                                              SmallTerminal small = SmallTerminal::Ends,
                                              ColourUse colours = ColourUse::Decoration,
                                              KeyUse keys = KeyUse::Any);

// True while the terminal shows the video buffer.
bool FullScreenShown();

// Leaves the alternate screen for the normal one and redraws the picture
// there, so that what is drawn from now on stays after exit (V-INFO's
// closing advertisement). Does nothing on the normal screen. A terminal too
// small for the picture's columns or for its rows down to the cursor's
// gets it as text lines at exit instead (as in the Lines place), so that
// none of it is cut off and the prompt comes below it.
void MoveToNormalScreen();

// Brings the terminal's picture up to date; does nothing unless full-screen.
void RefreshScreen();

// The rows (1-based) of the window the user works in now (the window
// stack's innermost window, its shadow included); 0, 0 for none. On a
// terminal with fewer rows than the text screen the view moves as little as
// it must to show them (their top when they do not fit), and goes back to
// the screen's top without a window: a dialog centred on a 50-row screen
// stays reachable in 25 rows.
void KeepRowsInView(uint8_t first_row, uint8_t last_row);

// Gives the terminal back now, as at exit: the picture is brought up to date,
// then the alternate screen is left and the modes restored, so that stream
// text written from here on (ConsoleWrite) lands on the user's normal screen
// (V-COLOR's report after its dialog). Does nothing unless full-screen.
void EndFullScreen();

// The text screen as stream text, now: each row from the top down to the
// last that holds more than blanks, trailing blanks dropped, without
// colours (the report of a full-screen program that has no terminal).
void PrintScreenAsText();

// Rows that a batch tool draws at fixed places of the screen (V-LIGHT's
// state panel) among the lines it writes. In the Lines place the rows so
// far (down to the cursor's row) go out as lines first; then `draw` draws.
// On a terminal that can show the text screen, rows `first_row` to
// `last_row` (1-based) are then drawn at their own place on the terminal's
// screen, each from column `first_column` to its last character that is not
// a blank, and the cursor goes back where the lines left it: nothing else
// on the terminal changes, and the lines at exit leave these rows out.
// Elsewhere (a pipe, a terminal too small, another place) only `draw` runs
// and the rows are part of the picture as any others.
void DrawRowsInPlace(uint8_t first_row, uint8_t last_row, uint8_t first_column, const std::function<void()>& draw);

}  // namespace platform
