#include "platform/graphics/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// What the codec may take for its whole-image buffers (the coefficients of a
// progressive picture, the rows of a two-pass quantisation). A header can
// declare 65500 x 65500 pixels in a kilobyte; past this the codec stops with
// its own error instead of exhausting the machine.
constexpr long kCodecMemoryLimit = 128L * 1024 * 1024;

// The numbers shown for the two conditions users meet most; every other error
// keeps the codec's own number.
constexpr int kNoStartOfImageNumber = 52;
constexpr int kEmptyInputNumber = 41;

constexpr int kPaletteColours = 236;

// Every scan of a progressive picture is decoded over the whole image, so a
// small file of tiny scans can keep the codec busy for minutes. Real encoders
// write a few dozen at most; a picture with more than this is refused as
// corrupt, under a number of our own that the codec does not use.
constexpr int kScanLimit = 256;
constexpr int kTooManyScansNumber = 200;
static_assert(kTooManyScansNumber > JMSG_LASTMSGCODE, "the number must not be one of the codec's own");

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

// The codec reports progress after every few rows of every scan it reads.
struct ScanGuard {
  jpeg_progress_mgr manager;
  ErrorTrap* trap;
};

void EscapeFromCodec(j_common_ptr cinfo) {
  // The manager is the first member, so the codec's pointer is the trap's.
  std::longjmp(reinterpret_cast<ErrorTrap*>(cinfo->err)->escape, 1);
}

// Warnings (corrupt or truncated data among them) are not reported: what the
// codec decodes is shown.
void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

void InstallTrap(jpeg_decompress_struct* cinfo, ErrorTrap* trap) {
  cinfo->err = jpeg_std_error(&trap->manager);
  trap->manager.error_exit = EscapeFromCodec;
  trap->manager.emit_message = IgnoreMessage;
  trap->manager.output_message = IgnoreOutput;
}

void StopAtScanLimit(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number <= kScanLimit) return;
  // The manager is the first member, so the codec's pointer is the guard's.
  ErrorTrap* trap = reinterpret_cast<ScanGuard*>(cinfo->progress)->trap;
  trap->manager.msg_code = kTooManyScansNumber;
  std::longjmp(trap->escape, 1);
}

void InstallScanGuard(jpeg_decompress_struct* cinfo, ScanGuard* guard, ErrorTrap* trap) {
  guard->manager = {};
  guard->manager.progress_monitor = StopAtScanLimit;
  guard->trap = trap;
  cinfo->progress = &guard->manager;
}

int ShownErrorNumber(int codecNumber) {
  switch (codecNumber) {
    case JERR_NO_SOI:
      return kNoStartOfImageNumber;
    case JERR_INPUT_EMPTY:
      return kEmptyInputNumber;
    default:
      return codecNumber;
  }
}

// The colour space whose bytes in memory form 0x00RRGGBB words.
constexpr J_COLOR_SPACE XrgbWords() {
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? JCS_EXT_BGRX : JCS_EXT_XRGB;
}

void ChooseOutput(jpeg_decompress_struct* cinfo, JpegLayout layout) {
  cinfo->scale_num = 1;
  cinfo->scale_denom = 1;
  cinfo->dct_method = JDCT_FLOAT;
  cinfo->do_block_smoothing = TRUE;
  cinfo->buffered_image = FALSE;
  if (layout == JpegLayout::Palette) {
    cinfo->quantize_colors = TRUE;
    cinfo->desired_number_of_colors = kPaletteColours;
  } else {
    cinfo->out_color_space = layout == JpegLayout::Xrgb ? XrgbWords() : JCS_RGB;
  }
}

void CopyColormap(const jpeg_decompress_struct* cinfo, JpegDecodeJob* job) {
  int colours = cinfo->actual_number_of_colors;
  bool grey = cinfo->out_color_components == 1;
  for (int i = 0; i < colours; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      job->palette[i][channel] = cinfo->colormap[grey ? 0 : channel][i];
    }
  }
  job->paletteSize = colours;
}

// Decodes only the columns wanted, plus one iMCU so that the upsampler sees
// the same right-hand neighbours as in a full decode. Quantised output is never
// cut: its dithering runs across the whole row.
void CropToWidth(jpeg_decompress_struct* cinfo, int width) {
  long iMCUWidth = static_cast<long>(cinfo->max_h_samp_factor) * cinfo->min_DCT_scaled_size;
  long wanted = static_cast<long>(width) + iMCUWidth;
  if (wanted >= static_cast<long>(cinfo->output_width)) return;
  JDIMENSION xOffset = 0;
  JDIMENSION cropWidth = static_cast<JDIMENSION>(wanted);
  jpeg_crop_scanline(cinfo, &xOffset, &cropWidth);
}

void ReadRows(jpeg_decompress_struct* cinfo, JpegDecodeJob* job) {
  JDIMENSION rows = cinfo->output_height;
  if (static_cast<JDIMENSION>(job->height) < rows) rows = static_cast<JDIMENSION>(job->height);
  JDIMENSION columns = cinfo->output_width;
  if (static_cast<JDIMENSION>(job->width) < columns) columns = static_cast<JDIMENSION>(job->width);
  std::size_t rowBytes = static_cast<std::size_t>(columns) * cinfo->output_components;
  JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                cinfo->output_width * cinfo->output_components, 1);
  while (cinfo->output_scanline < rows) {
    std::size_t row = cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, line, 1);
    std::memcpy(job->pixels + row * job->pitch, line[0], rowBytes);
  }
}

// The first bytes of a file that goes on: running out of them suspends the
// codec instead of ending the data, and a skip past them leaves nothing to
// read, so the next byte wanted suspends it too.
void NoSourceWork(j_decompress_ptr) {}
boolean SuspendAtTheirEnd(j_decompress_ptr) { return FALSE; }

void SkipWithinThem(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* source = cinfo->src;
  if (count <= 0) return;
  std::size_t skipped = std::min(static_cast<std::size_t>(count), source->bytes_in_buffer);
  source->next_input_byte += skipped;
  source->bytes_in_buffer -= skipped;
}

void UseFirstBytes(jpeg_decompress_struct* cinfo, jpeg_source_mgr* source, const unsigned char* data,
                   std::size_t size) {
  source->next_input_byte = data;
  source->bytes_in_buffer = size;
  source->init_source = NoSourceWork;
  source->fill_input_buffer = SuspendAtTheirEnd;
  source->skip_input_data = SkipWithinThem;
  source->resync_to_restart = jpeg_resync_to_restart;
  source->term_source = NoSourceWork;
  cinfo->src = source;
}

int ReadHeader(const unsigned char* data, std::size_t size, bool moreFollows, JpegHeader* header) {
  jpeg_decompress_struct cinfo{};
  ErrorTrap trap;
  jpeg_source_mgr firstBytes{};
  InstallTrap(&cinfo, &trap);
  if (setjmp(trap.escape)) {
    int number = ShownErrorNumber(trap.manager.msg_code);
    jpeg_destroy_decompress(&cinfo);
    return number;
  }
  jpeg_create_decompress(&cinfo);
  if (moreFollows) {
    UseFirstBytes(&cinfo, &firstBytes, data, size);
  } else {
    jpeg_mem_src(&cinfo, data, size);
  }
  if (jpeg_read_header(&cinfo, TRUE) == JPEG_SUSPENDED) {
    jpeg_destroy_decompress(&cinfo);
    return kJpegNeedsMoreBytes;
  }
  header->width = static_cast<int>(cinfo.image_width);
  header->height = static_cast<int>(cinfo.image_height);
  header->components = cinfo.num_components;
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

}  // namespace

int ReadJpegHeader(const unsigned char* data, std::size_t size, JpegHeader* header) {
  return ReadHeader(data, size, false, header);
}

int ReadJpegHeaderFromStart(const unsigned char* data, std::size_t size, JpegHeader* header) {
  return ReadHeader(data, size, true, header);
}

int DecodeJpeg(JpegDecodeJob* job) {
  jpeg_decompress_struct cinfo{};
  ErrorTrap trap;
  ScanGuard guard;
  InstallTrap(&cinfo, &trap);
  if (setjmp(trap.escape)) {
    int number = ShownErrorNumber(trap.manager.msg_code);
    jpeg_destroy_decompress(&cinfo);
    return number;
  }
  jpeg_create_decompress(&cinfo);
  // Not before: creating the decompressor clears everything but the error
  // manager.
  InstallScanGuard(&cinfo, &guard, &trap);
  cinfo.mem->max_memory_to_use = kCodecMemoryLimit;
  // Data that ends early reads as if an end-of-image marker followed.
  jpeg_mem_src(&cinfo, job->data, job->size);
  jpeg_read_header(&cinfo, TRUE);
  ChooseOutput(&cinfo, job->layout);
  jpeg_start_decompress(&cinfo);
  if (job->layout == JpegLayout::Palette) {
    CopyColormap(&cinfo, job);
  } else {
    CropToWidth(&cinfo, job->width);
  }
  if (job->pixels) ReadRows(&cinfo, job);
  // Rows below the wanted part are never read; destroying aborts the rest.
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

int JpegOutOfMemoryNumber() { return JERR_OUT_OF_MEMORY; }
