// How the picture is drawn, from what the terminal answers when asked: its
// own pictures where it takes the graphics query, sixel where its device
// attributes list them, half-block cells everywhere else (no answer, or a
// terminal that answers neither).
#pragma once

#include <string_view>

#include "reply_reader.h"

namespace velmora::backends::terminal {

enum class Drawing { cells, sixel, kitty };

// A one-pixel graphics query, then the device attributes: terminals answer
// in order, so the attributes come last whatever else is answered.
constexpr std::string_view drawing_question = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

Drawing drawing_from_answers(const ReplyReader& answers);

}  // namespace velmora::backends::terminal
