#include "settings_source.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

namespace {

// The page hands the module its address's query as Module.velmoraQuery;
// its bytes arrive whole here, NUL and all, to be decoded as the desktop's
// environment would hold them.
// clang-format off
EM_JS(int, page_query_size, (), {
  return lengthBytesUTF8(String(Module['velmoraQuery'] || ''));
});
EM_JS(void, page_query_copy, (char* bytes, int size), {
  stringToUTF8(String(Module['velmoraQuery'] || ''), bytes, size + 1);
});
// A script that starts the module itself (the benchmark timing the drawing
// alone) may ask for the headless video; the address cannot.
EM_JS(int, page_wants_headless, (), {
  return Module['velmoraHeadless'] === true ? 1 : 0;
});
// clang-format on

}  // namespace
#endif

namespace velmora::platform {

#ifdef __EMSCRIPTEN__
contract::Where run_place() { return contract::Where::page; }

Environment given_settings() {
  std::string query(static_cast<std::size_t>(page_query_size()) + 1, '\0');
  page_query_copy(query.data(), static_cast<int>(query.size()) - 1);
  query.pop_back();
  return page_settings(query);
}

bool module_wants_headless() { return page_wants_headless() != 0; }
#else
contract::Where run_place() { return contract::Where::desktop; }

Environment given_settings() { return process_settings(); }

bool module_wants_headless() { return false; }
#endif

}  // namespace velmora::platform
