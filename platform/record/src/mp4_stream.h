// H.264 in MP4 as every browser and phone plays it (4:2:0, the index in
// front of the pictures), encoded frame by frame straight into a temporary
// file that becomes the MP4 at end(). Each pixel of the page is a block of
// 2 x 2 pixels of the video, and a pixel that was not square on its monitor
// keeps its shape through the stream's aspect flag.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "atomic_file.h"
#include "velmora/core/frame.h"

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;

namespace velmora::record {

class Mp4Stream {
 public:
  // The stream's clock: a frame's start and length are whole ticks of it.
  static constexpr int ticks_per_second = 90000;

  // The MP4 name in folder, written through temp_name there.
  Mp4Stream(const Folder& folder, std::string name, std::string temp_name);
  Mp4Stream(const Mp4Stream&) = delete;
  Mp4Stream& operator=(const Mp4Stream&) = delete;
  // Discards the temporary file unless end() succeeded.
  ~Mp4Stream();

  // A stream for pages of width x height whose pixels are pixel_aspect
  // times taller than wide.
  bool begin(int width, int height, double pixel_aspect, std::string& error);
  // frame (placed at the top left of the page size given to begin) shown
  // from start for length ticks; starts only grow.
  bool put(const core::Frame& frame, std::int64_t start, std::int64_t length, std::string& error);
  // The frames still in the encoder, the index; then the file replaces the target.
  bool end(std::string& error);
  // Stops and removes the temporary file.
  void discard() noexcept;

 private:
  static int write_bytes(void* opaque, std::uint8_t* bytes, int size) noexcept;
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) noexcept;
  static int open_for_reading(AVFormatContext* format, AVIOContext** io, const char* url, int flags,
                              AVDictionary** options) noexcept;
  static int close_reading(AVFormatContext* format, AVIOContext* io) noexcept;

  bool open_encoder(double pixel_aspect, std::string& error);
  bool open_muxer(std::string& error);
  // Sends frame (nullptr: the end) and writes every packet the encoder has ready.
  bool encode(const AVFrame* frame, std::string& error);
  bool fail(std::string& error, int av_error);
  void release() noexcept;

  AtomicFile file_;
  int width_ = 0;
  int height_ = 0;
  AVCodecContext* encoder_ = nullptr;
  AVFormatContext* muxer_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::map<std::int64_t, std::int64_t> lengths_;  // of the frames in the encoder, by start
  bool io_failed_ = false;  // a write to the file failed: file_.error_number() tells why
};

}  // namespace velmora::record
