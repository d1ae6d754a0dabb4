// The launcher's help, as a bash function that prints it: it works before
// anything is built.
#include "blocks.h"
#include "velmora/contract/help_text.h"
#include "velmora/contract/markup.h"

namespace velmora::contract {

std::optional<std::string> bash_block(std::string_view name, const Tables& tables) {
  if (name != "help-tables") return std::nullopt;
  return joined({"help_tables() {\n  cat <<'EOF'\n", launcher_tables(tables), "EOF\n}\n"});
}

}  // namespace velmora::contract
