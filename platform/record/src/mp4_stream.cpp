/*
 * Encodes frames as H.264 and muxes them into MP4, with the muxer's writing, seeking and reading
 * back done by callbacks on the temporary file in file_. begin() opens the file, then the encoder,
 * then the muxer, since each step needs the one before; put() converts a frame and encode() passes
 * on the packets that are ready. end() drains the encoder, writes the trailer and commits the
 * file. lengths_ carries each frame's duration past the encoder, whose packets may come out later
 * and in another order.
 */
#include "mp4_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

#include "yuv_picture.h"

namespace velmora::record {
namespace {

constexpr int io_buffer_size = 64 * 1024;
// A page pixel is this many video pixels each way: the least that gives each
// chroma sample of 4:2:0 one pixel of its own.
constexpr int pixel_scale = 2;

// Settings for pictures of few colours and hard edges: a constant quality
// that keeps one-pixel lines, with what the encoder otherwise blurs turned
// down.
constexpr const char* encoder_preset = "veryfast";
constexpr const char* encoder_quality = "12";

std::string av_reason(int av_error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  av_strerror(av_error, text, sizeof text);
  return text;
}

// The libraries' own lines would land in the middle of the program's
// output; failures come back as error codes.
void quiet_libraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// How many times taller than wide, as the stream's ratio of a pixel's width
// to its height.
AVRational pixel_shape(double pixel_aspect) {
  // Written as a negation so that NaN, which fails both comparisons, also gives square pixels. The
  // value is inverted below: pixels 1.2 times taller than wide become 5/6.
  if (!(pixel_aspect > 0.01 && pixel_aspect < 100)) return {1, 1};
  return av_d2q(1 / pixel_aspect, 1000);
}

// Reads the temporary file back for the index's move to the front.
struct Reader {
  int fd;
  // Kept apart from the descriptor's own offset, which seek() moves for the writing side; pread
  // leaves that offset alone.
  std::int64_t position = 0;
};

int read_bytes(void* opaque, std::uint8_t* bytes, int size) noexcept {
  auto* reader = static_cast<Reader*>(opaque);
  ssize_t n;
  do n = ::pread(reader->fd, bytes, static_cast<std::size_t>(size), reader->position);
  while (n < 0 && errno == EINTR);
  if (n < 0) return AVERROR(errno);
  // libavformat expects this code, not 0, at the end of the input.
  if (n == 0) return AVERROR_EOF;
  reader->position += n;
  return static_cast<int>(n);
}

std::int64_t file_size(int fd) {
  struct stat st{};
  return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : AVERROR(errno);
}

std::int64_t seek_reader(void* opaque, std::int64_t offset, int whence) noexcept {
  auto* reader = static_cast<Reader*>(opaque);
  // AVSEEK_FORCE is a flag that may be combined with the mode, so it is masked out before
  // comparing.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return file_size(reader->fd);
    case SEEK_SET: reader->position = offset; break;
    case SEEK_CUR: reader->position += offset; break;
    case SEEK_END: reader->position = file_size(reader->fd) + offset; break;
    default: return AVERROR(EINVAL);
  }
  return reader->position;
}

}  // namespace

Mp4Stream::Mp4Stream(const Folder& folder, std::string name, std::string temp_name)
    : file_(folder, std::move(name), std::move(temp_name)) {}

Mp4Stream::~Mp4Stream() { discard(); }

// Called by libavformat: nothing here may throw.
int Mp4Stream::write_bytes(void* opaque, std::uint8_t* bytes, int size) noexcept {
  auto* self = static_cast<Mp4Stream*>(opaque);
  if (self->file_.write_raw({bytes, static_cast<std::size_t>(size)})) return size;
  // Remembered because avio_flush returns no status: end() tests this flag, and fail() uses it to
  // report the file's own error.
  self->io_failed_ = true;
  return AVERROR(self->file_.error_number());
}

std::int64_t Mp4Stream::seek(void* opaque, std::int64_t offset, int whence) noexcept {
  auto* self = static_cast<Mp4Stream*>(opaque);
  const int fd = self->file_.descriptor();
  if (fd < 0) return AVERROR(EBADF);
  // A question about the size must not move the write offset.
  if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE) return file_size(fd);
  const off_t at = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

// The muxer reads what it wrote when it moves the index to the front; the
// temporary file is read through its own descriptor, never by name.
int Mp4Stream::open_for_reading(AVFormatContext* format, AVIOContext** io, const char*, int flags,
                                AVDictionary**) noexcept {
  auto* self = static_cast<Mp4Stream*>(format->opaque);
  // The requested name is ignored, so whatever is opened here is the file being written, and only
  // for reading.
  if ((flags & AVIO_FLAG_WRITE) != 0 || self->file_.descriptor() < 0) return AVERROR(EPERM);
  auto* buffer = static_cast<unsigned char*>(av_malloc(io_buffer_size));
  auto* reader = new (std::nothrow) Reader{self->file_.descriptor()};
  *io = buffer && reader ? avio_alloc_context(buffer, io_buffer_size, 0, reader, read_bytes, nullptr, seek_reader)
                         : nullptr;
  // From here the context holds buffer and reader until close_reading(). Without a context neither
  // has an owner, so both are freed below; either may be null.
  if (*io != nullptr) return 0;
  av_free(buffer);
  delete reader;
  return AVERROR(ENOMEM);
}

int Mp4Stream::close_reading(AVFormatContext*, AVIOContext* io) noexcept {
  if (io == nullptr) return 0;
  delete static_cast<Reader*>(io->opaque);
  // Freed through the context because libavformat may have replaced the buffer it was given, and
  // avio_context_free does not free it.
  av_freep(&io->buffer);
  avio_context_free(&io);
  return 0;
}

bool Mp4Stream::fail(std::string& error, int av_error) {
  // A failed write takes precedence over the library's code, because the file's error number names
  // the real cause. The result is false so that callers can return the call directly.
  error = io_failed_ ? write_error(file_.path(), file_.error_number())
                     : write_error(file_.path(), av_reason(av_error));
  discard();
  return false;
}

bool Mp4Stream::begin(int width, int height, double pixel_aspect, std::string& error) {
  // Drops whatever an earlier begin() left, so the object can be used again.
  discard();
  quiet_libraries();
  io_failed_ = false;
  width_ = width;
  height_ = height;
  if (!file_.open(error)) return false;
  if (!open_encoder(pixel_aspect, error) || !open_muxer(error)) return false;
  picture_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (picture_ == nullptr || packet_ == nullptr) return fail(error, AVERROR(ENOMEM));
  // Format and size must be set before av_frame_get_buffer, which works out the planes from them.
  picture_->format = AV_PIX_FMT_YUV420P;
  picture_->width = encoder_->width;
  picture_->height = encoder_->height;
  if (const int status = av_frame_get_buffer(picture_, 0); status < 0) return fail(error, status);
  return true;
}

bool Mp4Stream::open_encoder(double pixel_aspect, std::string& error) {
  // Asked for by name because the "preset" and "crf" options below are libx264's.
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (codec == nullptr) {
    error = write_error(file_.path(), "this system's libavcodec has no H.264 encoder (libx264)");
    discard();
    return false;
  }
  encoder_ = avcodec_alloc_context3(codec);
  if (encoder_ == nullptr) return fail(error, AVERROR(ENOMEM));
  // Doubling also makes both sides even, as 4:2:0 needs: a page of 321 x 201 becomes 642 x 402.
  encoder_->width = pixel_scale * width_;
  encoder_->height = pixel_scale * height_;
  encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
  encoder_->time_base = {1, ticks_per_second};
  encoder_->framerate = {60, 1};  // the usual rate; each frame's own length is in its time stamps
  encoder_->sample_aspect_ratio = pixel_shape(pixel_aspect);
  encoder_->color_range = AVCOL_RANGE_MPEG;
  encoder_->colorspace = AVCOL_SPC_BT709;
  encoder_->color_primaries = AVCOL_PRI_BT709;
  encoder_->color_trc = AVCOL_TRC_IEC61966_2_1;  // the pictures are sRGB
  encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;  // MP4 keeps the stream's parameters in its index
  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", encoder_preset, 0);
  av_dict_set(&options, "crf", encoder_quality, 0);
  const int status = avcodec_open2(encoder_, codec, &options);
  // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed on success
  // and failure alike.
  av_dict_free(&options);
  return status >= 0 || fail(error, status);
}

bool Mp4Stream::open_muxer(std::string& error) {
  int status = avformat_alloc_output_context2(&muxer_, nullptr, "mp4", nullptr);
  if (status < 0) return fail(error, status);
  auto* buffer = static_cast<unsigned char*>(av_malloc(io_buffer_size));
  if (buffer == nullptr) return fail(error, AVERROR(ENOMEM));
  // The buffer now belongs to pb, and release() frees it there; until this succeeds it has no
  // owner but this function.
  muxer_->pb = avio_alloc_context(buffer, io_buffer_size, 1, this, nullptr, write_bytes, seek);
  if (muxer_->pb == nullptr) {
    av_free(buffer);
    return fail(error, AVERROR(ENOMEM));
  }
  // Tells libavformat that pb is the caller's, so that it does not close it.
  muxer_->flags |= AVFMT_FLAG_CUSTOM_IO;
  muxer_->opaque = this;
  muxer_->io_open = open_for_reading;
  muxer_->io_close2 = close_reading;
  stream_ = avformat_new_stream(muxer_, nullptr);
  if (stream_ == nullptr) return fail(error, AVERROR(ENOMEM));
  // Only an opened encoder has the H.264 parameter sets that the MP4 header needs, hence encoder
  // before muxer.
  status = avcodec_parameters_from_context(stream_->codecpar, encoder_);
  if (status < 0) return fail(error, status);
  // Only a request: avformat_write_header may choose another time base, which is why encode()
  // rescales.
  stream_->time_base = encoder_->time_base;
  stream_->sample_aspect_ratio = encoder_->sample_aspect_ratio;
  AVDictionary* options = nullptr;
  // Makes av_write_trailer move the index to the front, and so read the file back through
  // open_for_reading().
  av_dict_set(&options, "movflags", "+faststart", 0);
  status = avformat_write_header(muxer_, &options);
  av_dict_free(&options);
  return status >= 0 || fail(error, status);
}

bool Mp4Stream::put(const core::Frame& frame, std::int64_t start, std::int64_t length, std::string& error) {
  // Also the case after a failure or discard(), as release() resets the pointer.
  if (picture_ == nullptr) return fail(error, AVERROR(EINVAL));
  // The encoder may still hold a reference to the previous picture; this gives picture_ a buffer
  // of its own before it is overwritten.
  if (const int status = av_frame_make_writable(picture_); status < 0) return fail(error, status);
  write_doubled_yuv420(frame, {picture_->data[0], picture_->data[1], picture_->data[2], picture_->linesize[0],
                               picture_->linesize[1], picture_->linesize[2], width_, height_});
  picture_->pts = start;
  // Stored before encoding, since the same call may already return this frame's packet. Starts
  // must differ, or one length would replace another.
  lengths_[start] = length;
  return encode(picture_, error);
}

bool Mp4Stream::encode(const AVFrame* frame, std::string& error) {
  int status = avcodec_send_frame(encoder_, frame);
  if (status < 0) return fail(error, status);
  for (;;) {
    status = avcodec_receive_packet(encoder_, packet_);
    // EAGAIN means the encoder wants another frame, EOF that it is drained after a null frame;
    // both end the loop successfully.
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
    if (status < 0) return fail(error, status);
    // Must come before the rescaling below, while pts is still in the ticks used as keys.
    if (auto length = lengths_.find(packet_->pts); length != lengths_.end()) {
      packet_->duration = length->second;
      lengths_.erase(length);
    }
    packet_->stream_index = stream_->index;
    av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
    // Takes over the packet's data and leaves packet_ blank for the next round.
    status = av_interleaved_write_frame(muxer_, packet_);
    if (status < 0) return fail(error, status);
  }
}

bool Mp4Stream::end(std::string& error) {
  if (encoder_ == nullptr || muxer_ == nullptr) return fail(error, AVERROR(EINVAL));
  if (!encode(nullptr, error)) return false;
  // Valid only once every packet is written, so the encoder is drained first.
  int status = av_write_trailer(muxer_);
  if (status < 0) return fail(error, status);
  // Pushes the last buffered bytes through write_bytes(); a failure shows only in io_failed_.
  avio_flush(muxer_->pb);
  if (io_failed_) return fail(error, AVERROR(EIO));
  // Everything that could still write to the file is gone before it takes the target's name.
  release();
  return file_.commit(error);
}

// Each step accepts null, so this also clears a stream that begin() left half built, and may run
// twice.
void Mp4Stream::release() noexcept {
  av_frame_free(&picture_);
  av_packet_free(&packet_);
  avcodec_free_context(&encoder_);
  if (muxer_ != nullptr) {
    if (muxer_->pb != nullptr) av_freep(&muxer_->pb->buffer);
    avio_context_free(&muxer_->pb);
    avformat_free_context(std::exchange(muxer_, nullptr));
  }
  // The stream was freed with its muxer.
  stream_ = nullptr;
  lengths_.clear();
}

void Mp4Stream::discard() noexcept {
  release();
  file_.discard();
}

}  // namespace velmora::record
