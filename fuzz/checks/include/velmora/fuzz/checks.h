// The properties the fuzz targets check, as plain functions of the input
// bytes, so that the fuzzers and the regression tests run the same code.
// Each returns nothing when every property held, else what failed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::fuzz {

using Finding = std::optional<std::string>;

// A sequence of drawing operations, page switches and mode changes on a
// canvas. After each: no page but the active one changed, nothing changed
// outside the operation's own area, every colour written is one the
// operation may write, and the page numbers stay valid.
Finding check_canvas_ops(std::span<const std::uint8_t> data);

// One polygon, filled or drawn in one mode and style, against the slow
// reference: the exact pixel set for one-pixel outlines and solid fills, and
// no pixel outside the polygon and its outline for every other style.
Finding check_poly_fill(std::span<const std::uint8_t> data);

// The VELMORA_* settings from any environment: taken exactly as a model of
// their rules reads them, or refused with one clean line for each bad one.
Finding check_settings(std::span<const std::uint8_t> data);

// A VELMORA_RECORD value: a numbered name gives every frame its own file in
// the named folder with the number as asked; names fit the file system;
// refusals are one clean line.
Finding check_record_name(std::span<const std::uint8_t> data);

// A frame (or a true-colour picture) written as PNG and read back with
// libpng: the same picture, pixel for pixel.
Finding check_png_writer(std::span<const std::uint8_t> data);

// Frames recorded as a GIF and decoded with giflib, laid over each other as
// a viewer does: every frame as it was given, the delays adding up to the
// clock's time.
Finding check_gif_writer(std::span<const std::uint8_t> data);

// Pushes, reads and clears of the keyboard buffer against a plain queue.
Finding check_key_buffer(std::span<const std::uint8_t> data);

// The terminal's key decoder: every byte a key, dropped or waiting, the
// keys the same however the bytes are split into reads, and the keys of
// the sequences terminals send exactly.
Finding check_terminal_keys(std::span<const std::uint8_t> data);

// The terminal's answers taken out of its input: every byte accounted for,
// no answer's byte passed on as a key's, a broken answer dropped and what
// follows it passed on.
Finding check_terminal_replies(std::span<const std::uint8_t> data);

// Lines on a wrap-around display of any size: every pixel on the display,
// exactly the folded pixels of the unbounded line.
Finding check_wrap_display(std::span<const std::uint8_t> data);

// A sprite's positions and velocities step by step against a model, for
// every edge behaviour.
Finding check_sprite_motion(std::span<const std::uint8_t> data);

// The solid kit's vector and matrix operations against sums in their
// defined order, also with the result in place of an operand.
Finding check_solids(std::span<const std::uint8_t> data);

}  // namespace velmora::fuzz
