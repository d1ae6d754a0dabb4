// In-process control of the platform for tests. Programs never include this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

// Settings as the VELMORA_* variables give them; the defaults are a headless
// VGA run with no pacing, no frame limit, no recording and seed 0.
struct Options {
  std::string adapter = "vga";   // cga, ega, ibm8514, herc, att, vga, pc3270, none
  int fps = 0;                   // 0: never wait
  long frames = -1;              // -1: no limit (VELMORA_FRAMES unset)
  std::string record;            // empty: no recording
  long seed = 0;                 // the clock's seconds and every seeding from the clock
  std::string program = "test";  // name used in titles and screenshots
  bool copy_shown = true;        // false: shown_pixels() stays empty (cheaper for long runs)
  bool record_poly_calls = true; // false: poly_calls() stays empty (benchmarks, long runs)
};

// Throws the whole platform state away (graphics closed without output,
// registrations, keyboard, generators, clock, frame count) and starts again
// with these options on the headless backend. Throws std::invalid_argument
// for an unknown adapter and std::runtime_error for a record name refused.
void reset(const Options& options = {});
// The end of the run as at exit: the recording finished, the surface closed.
void finish_run();

// The next registerbgidriver of this driver number returns grInvalidDriver.
void refuse_registration(int driver);

// Puts a key into the keyboard buffer as if it had been pressed.
void press_key(int code);
// An extended key (arrows, function keys): getch gives 0, then code.
void press_extended_key(int code);
// The key is pressed when the virtual clock reaches ms (during a delay, say).
void press_key_at(std::int64_t ms, int code);
// The headless window is closed: counts as a key, as in the window backend.
void simulate_close();
// Number of keys waiting in the buffer.
int keys_waiting();

// Frames shown so far (each kbhit and each delay shows one while graphics
// is open and not in text mode).
long frames_shown();
// The virtual clock, in milliseconds since reset.
std::int64_t clock_ms();
// Time passes without a frame, as while a program computes.
void advance_clock(std::int64_t ms);

// The pixels (colour numbers) of a page and of the page last shown,
// row by row, getmaxx()+1 by getmaxy()+1.
std::vector<std::uint8_t> page_pixels(int page);
std::vector<std::uint8_t> shown_pixels();
int active_page();
int visual_page();
// The current line style and thickness as setlinestyle left them.
struct LineSettings { int style; unsigned pattern; int thickness; };
LineSettings line_settings();
struct FillSettings { int pattern; int color; };
FillSettings fill_settings();
bool graphics_open();
// The title of the headless surface ("" before the first initgraph) and
// whether it is showing (open, and not hidden by restorecrtmode).
std::string surface_title();
bool surface_shown();

// Every fillpoly/drawpoly call since reset, with the points it was given
// (none when the options turned the recording off).
struct PolyCall { bool filled; std::vector<std::int16_t> points; };
const std::vector<PolyCall>& poly_calls();

}  // namespace velmora::testing
