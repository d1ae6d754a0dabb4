#include "gif_stream.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmora::record {
namespace {

constexpr size_t buffer_size = 64 * 1024;

// A colour map of the smallest power-of-two size (at least 2) that holds the
// palette; the entries past it are black.
ColorMapObject* make_color_map(std::span<const core::Rgb> palette) {
  int size = 2;
  while (size < static_cast<int>(palette.size())) size *= 2;
  GifColorType colors[256] = {};
  for (size_t i = 0; i < palette.size(); ++i) colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  return GifMakeMapObject(size, colors);
}

// NETSCAPE2.0 application block: loop count 0, for ever.
bool put_endless_loop(GifFileType* gif) {
  static const unsigned char application[] = "NETSCAPE2.0";
  static const unsigned char loop_forever[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, application) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop_forever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// giflib has no text for some of its codes.
const char* gif_reason(int gif_error) {
  const char* reason = GifErrorString(gif_error);
  return reason != nullptr ? reason : "the GIF encoder failed";
}

}  // namespace

GifStream::GifStream(const Folder& folder, std::string name, std::string temp_name)
    : file_(folder, std::move(name), std::move(temp_name)) {}

GifStream::~GifStream() { discard(); }

// Called by giflib: nothing here may throw or allocate.
int GifStream::output(GifFileType* gif, const unsigned char* bytes, int size) noexcept {
  auto* self = static_cast<GifStream*>(gif->UserData);
  auto count = static_cast<size_t>(size);
  if (self->buffer_.size() + count > buffer_size && !self->flush()) return 0;
  if (count > buffer_size) {
    if (self->file_.write_raw({bytes, count})) return size;
    self->io_failed_ = true;
    return 0;
  }
  self->buffer_.insert(self->buffer_.end(), bytes, bytes + count);  // within the reserved size
  return size;
}

bool GifStream::flush() noexcept {
  bool written = file_.write_raw(buffer_);
  buffer_.clear();
  if (!written) io_failed_ = true;
  return written;
}

bool GifStream::fail(std::string& error, int gif_error) {
  error = io_failed_ ? write_error(file_.path(), file_.error_number())
                     : write_error(file_.path(), gif_reason(gif_error));
  discard();
  return false;
}

bool GifStream::begin(int width, int height, std::span<const core::Rgb> palette, std::string& error) {
  discard();
  io_failed_ = false;
  buffer_.reserve(buffer_size);
  if (!file_.open(error)) return false;
  int gif_error = 0;
  gif_ = EGifOpen(this, output, &gif_error);
  if (gif_ == nullptr) return fail(error, gif_error);
  width_ = width;
  EGifSetGifVersion(gif_, true);  // 89a: frame delays and looping
  ColorMapObject* map = make_color_map(palette);
  bool ok = map != nullptr && EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok || !put_endless_loop(gif_)) return fail(error, gif_->Error);
  return true;
}

bool GifStream::put_image(std::span<std::uint8_t> screen, const Rect& rect, int delay_cs,
                          std::span<const core::Rgb> local_palette, std::string& error) {
  if (gif_ == nullptr) return fail(error, E_GIF_ERR_NOT_WRITEABLE);
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_cs, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  size_t extension_size = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension_size), extension) != GIF_OK)
    return fail(error, gif_->Error);

  ColorMapObject* map = local_palette.empty() ? nullptr : make_color_map(local_palette);
  // giflib drops its copy of the image before's own colours without freeing
  // it when this image has none: free it here, or every change back to the
  // global colours leaks it.
  if (map == nullptr && gif_->Image.ColorMap != nullptr) {
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  bool ok = EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, map) == GIF_OK;
  GifFreeMapObject(map);
  for (int y = rect.top; ok && y < rect.top + rect.height; ++y) {
    std::uint8_t* row = screen.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) + rect.left;
    ok = EGifPutLine(gif_, row, rect.width) == GIF_OK;
  }
  if (!ok) return fail(error, gif_->Error);
  return true;
}

bool GifStream::end(std::string& error) {
  if (gif_ == nullptr) return fail(error, E_GIF_ERR_NOT_WRITEABLE);
  int gif_error = 0;
  // giflib does not report a failed write of the trailer: io_failed_ does.
  int closed = EGifCloseFile(std::exchange(gif_, nullptr), &gif_error);
  if (closed != GIF_OK || !flush() || io_failed_) return fail(error, gif_error);
  return file_.commit(error);
}

void GifStream::discard() noexcept {
  if (gif_ != nullptr) {
    // Nothing more reaches the file: its bytes are thrown away with it.
    int ignored = 0;
    EGifCloseFile(std::exchange(gif_, nullptr), &ignored);
  }
  buffer_.clear();
  file_.discard();
}

}  // namespace velmora::record
