// The page side lives in the object the page gives the module as
// Module.velmoraPage (open, present, takeKey, waitUntil, yieldNow, hide,
// close); these few calls are the whole bridge.
#include <emscripten.h>

#include <vector>

#include "rgba_page.h"
#include "velmora/backends/browser.h"

namespace velmora::backends {
namespace {

// clang-format off
EM_JS(int, page_open, (int width, int height, double pixel_aspect, int correct_aspect, const char* title), {
  var page = Module['velmoraPage'];
  if (!page) return 0;
  return page.open(width, height, pixel_aspect, correct_aspect !== 0, UTF8ToString(title)) ? 1 : 0;
});

// A frame was shown; what it looks like reaches the page by page_present.
EM_JS(void, page_frame, (), {
  var page = Module['velmoraPage'];
  if (page) page.frame();
});

// The page's bytes stay in the module's memory; rects holds count
// rectangles (x, y, width, height) that changed since the last present.
EM_JS(void, page_present, (const std::uint8_t* rgba, int width, int height, const int* rects, int count), {
  var page = Module['velmoraPage'];
  if (page) page.present(HEAPU8.buffer, rgba, width, height, HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
});

// -1 when no key is waiting, else the character code plus 256 times the scan code.
EM_JS(int, page_take_key, (), {
  var page = Module['velmoraPage'];
  return page ? page.takeKey() : -1;
});

// Resolves once the page's clock reaches ms, on the animation frame that
// shows a frame due then when the page has one close enough.
EM_ASYNC_JS(void, page_wait_until, (double ms), {
  var page = Module['velmoraPage'];
  if (page) await page.waitUntil(ms);
});

// Lets the page handle its events and paint, and comes straight back.
EM_ASYNC_JS(void, page_yield, (), {
  var page = Module['velmoraPage'];
  if (page) await page.yieldNow();
});

EM_JS(void, page_hide, (), {
  var page = Module['velmoraPage'];
  if (page) page.hide();
});

EM_JS(void, page_close, (), {
  var page = Module['velmoraPage'];
  if (page) page.close();
});
// clang-format on

// A loop that never waits still hands the page a turn this often.
constexpr double longest_without_yield = 1.0 / 60;

class BrowserBackend final : public Backend {
 public:
  OpenStatus open(const SurfaceRequest& request) override {
    const int shown = page_open(request.width, request.height, request.pixel_aspect,
                                request.correct_aspect ? 1 : 0, request.title.c_str());
    return shown != 0 ? OpenStatus::ok : OpenStatus::no_display;
  }

  // The page paints only while the module waits or yields: a frame shown
  // meanwhile is kept, and only the last one before then reaches the canvas.
  void present(const Frame& frame) override {
    page_.take(frame);
    page_frame();
  }

  PollStatus poll(KeySink& keys) override {
    if (now() - last_yield_ >= longest_without_yield) {
      put_on_page();
      page_yield();
      last_yield_ = now();
    }
    take_keys(keys);
    return PollStatus::ok;
  }

  double now() override { return emscripten_get_now() / 1000.0; }

  // The page may end the wait on the animation frame just before t (at most
  // a quarter of a frame early): a frame due then is shown on that frame
  // rather than one frame later, so 60 a second stays 60 a second.
  void wait_until(double t, KeySink& keys) override {
    take_keys(keys);
    if (now() < t) {
      put_on_page();
      page_wait_until(t * 1000.0);
    }
    last_yield_ = now();
    take_keys(keys);
  }

  void hide() override {
    put_on_page();
    page_hide();
  }
  void close() override {
    put_on_page();
    page_close();
  }

  std::string open_failure() const override { return "no page to show the picture on"; }

 private:
  void put_on_page() {
    const std::vector<core::Rect>& changed = page_.update();
    if (changed.empty()) return;
    rects_.clear();
    for (const core::Rect& r : changed) rects_.insert(rects_.end(), {r.x, r.y, r.width, r.height});
    page_present(page_.bytes(), page_.page_size().width, page_.page_size().height, rects_.data(),
                 static_cast<int>(rects_.size() / 4));
  }

  static void take_keys(KeySink& keys) {
    for (int key = page_take_key(); key >= 0; key = page_take_key()) {
      keys.key(core::Key{static_cast<std::uint8_t>(key & 0xff), static_cast<std::uint8_t>(key >> 8)});
    }
  }

  RgbaPage page_;
  std::vector<int> rects_;
  double last_yield_ = 0;
};

}  // namespace

std::unique_ptr<Backend> create_browser_backend() { return std::make_unique<BrowserBackend>(); }

}  // namespace velmora::backends
