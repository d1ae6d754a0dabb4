#include "velmora/contract/key.h"

namespace velmora::contract {
namespace {

// A new key: a row here, then `cmake --build build/release --target contract_documents`.
constexpr Key table[] = {
    {"Alt+Enter", "full screen on and off", KeyWhere::window_and_page},
    {"F", "full screen on and off", KeyWhere::page},
    {"PrintScreen", "saves the picture as shown to `PROGRAM-0000.png`, `-0001`, ... in the current folder",
     KeyWhere::window},
    {"Ctrl+F5", "the same as PrintScreen, for desktops that keep PrintScreen for themselves",
     KeyWhere::window},
    {"Pause", "holds the animation until the next key, which is then ignored", KeyWhere::window},
};

}  // namespace

std::span<const Key> keys() { return table; }

}  // namespace velmora::contract
