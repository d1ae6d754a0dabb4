extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "velmora/test_support/recorded_animation.h"

namespace velmora::test_support {
namespace {

std::string reason(int av_error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  av_strerror(av_error, text, sizeof text);
  return text;
}

// Whether the file's top-level "moov" box comes before its "mdat".
bool index_before_pictures(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  unsigned char header[16];
  // Walks from box to box without reading their contents. Each box starts with its size in four
  // big-endian bytes, header included, and four bytes of type.
  while (std::fread(header, 1, 8, file.get()) == 8) {
    std::uint64_t size = (std::uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    long used = 8;
    // A size of 1 means that the real size follows in 64 bits, which makes the header 16 bytes
    // long.
    if (size == 1) {
      if (std::fread(header + 8, 1, 8, file.get()) != 8) return false;
      size = 0;
      for (int i = 8; i < 16; ++i) size = (size << 8) | header[i];
      used = 16;
    }
    if (std::memcmp(header + 4, "moov", 4) == 0) return true;
    // A size below that of the header, such as the 0 of a box that runs to the end of the file,
    // gives no next box to go to.
    if (std::memcmp(header + 4, "mdat", 4) == 0 || size < static_cast<std::uint64_t>(used)) return false;
    // The header is already read: for a box of 32 bytes with a short header, 24 are left to skip.
    if (std::fseek(file.get(), static_cast<long>(size) - used, SEEK_CUR) != 0) return false;
  }
  return false;
}

std::uint8_t channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value * 255), 0L, 255L));
}

// BT.709 in the limited range back to RGB: each page pixel from the mean of
// its 2 x 2 luma samples and its chroma sample.
RgbImage scaled_back(const AVFrame& frame) {
  constexpr double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
  RgbImage image{frame.width / 2, frame.height / 2, {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* top = frame.data[0] + static_cast<std::ptrdiff_t>(2 * y) * frame.linesize[0];
    const std::uint8_t* bottom = top + frame.linesize[0];
    const std::uint8_t* u = frame.data[1] + static_cast<std::ptrdiff_t>(y) * frame.linesize[1];
    const std::uint8_t* v = frame.data[2] + static_cast<std::ptrdiff_t>(y) * frame.linesize[2];
    for (int x = 0; x < image.width; ++x) {
      const double luma = (top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]) / 4.0;
      // Limited range puts black at 16 and white at 235, so a luma of 235 gives 1. Chroma is
      // centred on 128 and spans 224 steps, so 240 gives 0.5.
      const double l = (luma - 16) / 219, pb = (u[x] - 128) / 224.0, pr = (v[x] - 128) / 224.0;
      // Red and blue each need only luma and one chroma difference; green is what remains of the
      // luma once their weighted shares are taken out. With both differences 0 all three equal l,
      // a grey.
      const double r = l + 2 * (1 - kr) * pr, b = l + 2 * (1 - kb) * pb, g = (l - kr * r - kb * b) / kg;
      image.pixels.push_back({channel(r), channel(g), channel(b)});
    }
  }
  return image;
}

// Owns the FFmpeg objects of one read_mp4 call, so that every early return frees them. The free
// functions accept pointers that are still null, so it does not matter how far the call got.
struct Contexts {
  AVFormatContext* format = nullptr;
  AVCodecContext* decoder = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Contexts() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
  }
};

}  // namespace

// Fills in what the container says of the best video stream, then decodes the stream and gives the
// frames to visit with start and length in seconds. Decoding goes on after visit returns false, so
// file.frames still counts all of them.
std::optional<VideoFile> read_mp4(const std::string& path, const FrameVisitor& visit, std::string& error) {
  // This setting holds for the whole process, so FFmpeg stays quiet after the call as well.
  av_log_set_level(AV_LOG_QUIET);
  Contexts c;
  auto fail = [&](const std::string& what, int status) {
    // A status of 0 marks a failure that has no FFmpeg error code, such as a missing decoder.
    error = path + ": " + what + (status < 0 ? ": " + reason(status) : "");
    return std::nullopt;
  };
  if (int s = avformat_open_input(&c.format, path.c_str(), nullptr, nullptr); s < 0) return fail("cannot open", s);
  if (int s = avformat_find_stream_info(c.format, nullptr); s < 0) return fail("no stream information", s);
  const int index = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return fail("no video stream", index);
  const AVStream* stream = c.format->streams[index];
  const AVCodecParameters* p = stream->codecpar;

  VideoFile file;
  file.container = c.format->iformat->name;
  file.codec = avcodec_get_name(p->codec_id);
  const char* format_name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p->format));
  file.pixel_format = format_name ? format_name : "";
  const char* profile = avcodec_profile_name(p->codec_id, p->profile);
  file.profile = profile ? profile : "";
  file.video_width = p->width;
  file.video_height = p->height;
  // The video shows each page pixel as 2 x 2 samples, so the page is half as wide and half as
  // high.
  file.width = p->width / 2;
  file.height = p->height / 2;
  // A numerator of 0 means that the stream does not state its aspect ratio; the fields then keep
  // their initial values.
  if (p->sample_aspect_ratio.num > 0) {
    file.aspect_num = p->sample_aspect_ratio.num;
    file.aspect_den = p->sample_aspect_ratio.den;
  }
  file.limited_range = p->color_range == AVCOL_RANGE_MPEG;
  file.bt709 = p->color_space == AVCOL_SPC_BT709;
  // The stream counts its duration in its own time base, the container in microseconds; the
  // container's is used only when the stream has none.
  if (stream->duration > 0)
    file.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  else if (c.format->duration > 0)
    file.duration = static_cast<double>(c.format->duration) / AV_TIME_BASE;
  file.index_first = index_before_pictures(path);

  const AVCodec* codec = avcodec_find_decoder(p->codec_id);
  if (codec == nullptr) return fail("no decoder for " + file.codec, 0);
  c.decoder = avcodec_alloc_context3(codec);
  c.frame = av_frame_alloc();
  c.packet = av_packet_alloc();
  if (int s = avcodec_parameters_to_context(c.decoder, p); s < 0) return fail("bad parameters", s);
  if (int s = avcodec_open2(c.decoder, codec, nullptr); s < 0) return fail("cannot decode", s);

  const double tick = av_q2d(stream->time_base);
  // A frame lasts until the next one starts; the last one until the file ends.
  // Frames come out of the decoder in the order they are shown.
  std::optional<AnimationFrame> pending;
  std::optional<std::int64_t> first;
  bool go_on = true;
  // Finishes the held frame once its end is known: with starts at 0 and 0.04 s, the first frame
  // gets a length of 0.04. After visit has said stop, it is not called again.
  auto hand_over = [&](double end) {
    if (!pending) return;
    pending->length = end - pending->start;
    if (go_on) go_on = visit(*pending);
    pending.reset();
  };
  // Empties the decoder after each packet, because one packet may yield no frame or several.
  // EAGAIN (it needs more input) and EOF (it is drained) are the normal ways out and count as
  // success.
  auto take_frames = [&]() -> int {
    for (;;) {
      const int s = avcodec_receive_frame(c.decoder, c.frame);
      if (s < 0) return s == AVERROR(EAGAIN) || s == AVERROR_EOF ? 0 : s;
      // scaled_back reads three planes of 8-bit samples with chroma halved both ways; another
      // format would be misread.
      if (c.frame->format != AV_PIX_FMT_YUV420P) return AVERROR_INVALIDDATA;
      const std::int64_t at = c.frame->best_effort_timestamp;
      if (!first) first = at;
      ++file.frames;
      // Time counts from the first frame, so a stream whose timestamps begin at 1024 still starts
      // at 0.
      const double start = static_cast<double>(at - *first) * tick;
      hand_over(start);
      if (go_on) pending = AnimationFrame{scaled_back(*c.frame), start, 0};
    }
  };
  while (av_read_frame(c.format, c.packet) >= 0) {
    int s = 0;
    if (c.packet->stream_index == index) s = avcodec_send_packet(c.decoder, c.packet);
    // Releases the packet before any return, whether it went to the decoder or belonged to another
    // stream.
    av_packet_unref(c.packet);
    if (s >= 0) s = take_frames();
    if (s < 0) return fail("cannot decode a frame", s);
  }
  // A null packet tells the decoder that the input is over, so that it gives out the frames it
  // still holds back.
  avcodec_send_packet(c.decoder, nullptr);
  if (int s = take_frames(); s < 0) return fail("cannot decode a frame", s);
  hand_over(file.duration);
  return file;
}

}  // namespace velmora::test_support
