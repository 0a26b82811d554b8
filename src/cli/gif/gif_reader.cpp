/*
 * Decodes a GIF through giflib from a caller's byte callback, keeping only the colours at chosen
 * screen points of each frame. The constructor opens the file and checks the screen size.
 * ReadFrames then walks the records in order: ReadExtension fills the control block that the next
 * image record uses, and ReadFrame decodes that image line by line into the shared seen vector.
 * Any failure writes error_, which ends the loop, and ReadFrames then returns no frames at all.
 */
#include "cli/gif/gif_reader.h"

#include <gif_lib.h>

namespace lumora::cli {

namespace {

// giflib asks for exactly length bytes each time; fewer means the file ended or failed.
int ReadBytes(GifFileType* gif, GifByteType* buffer, int length) {
  // UserData holds the GifBytes given to DGifOpen; it may hand over fewer bytes than asked, so it
  // is called again until length is filled or it returns 0 or -1.
  const GifBytes& bytes = *static_cast<const GifBytes*>(gif->UserData);
  int done = 0;
  while (done < length) {
    const long got = bytes(buffer + done, static_cast<std::size_t>(length - done));
    if (got <= 0) break;
    done += static_cast<int>(got);
  }
  return done;
}

std::string ErrorText(int code) {
  // giflib leaves some failures without a code, or with one it has no words for.
  const char* text = GifErrorString(code);
  // Used when GifErrorString gives a null pointer.
  return text != nullptr ? text : "the file is not a GIF, or is cut short";
}

CellColour ColourOf(const GifColorType& c) {
  return CellColourOf({c.Red, c.Green, c.Blue});
}

std::string SizeText(long width, long height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Built once from the limits: "more than 4096 x 4096 pixels".
const std::string kLimitText = "more than " + SizeText(kMaxGifSide, kMaxGifSide);

// Half-open on both axes: a frame with Left 10 and Width 5 holds x from 10 to 14.
bool Inside(const GifImageDesc& frame, PixelPoint point) {
  return point.x >= frame.Left && point.x - frame.Left < frame.Width && point.y >= frame.Top &&
         point.y - frame.Top < frame.Height;
}

// Rows of an interlaced frame come as 0, 8, 16…, then 4, 12…, then 2, 6…, then the odd ones.
constexpr int kInterlaceStart[] = {0, 4, 2, 1};
// Pass p reads rows kInterlaceStart[p], then every kInterlaceStep[p] rows below it; the four
// passes together cover each row once.
constexpr int kInterlaceStep[] = {8, 8, 4, 2};

}  // namespace

GifReader::GifReader(const GifBytes& bytes) {
  int error = 0;
  // DGifOpen takes the callback's data as a non-const pointer; ReadBytes only reads through it.
  gif_ = DGifOpen(const_cast<GifBytes*>(&bytes), ReadBytes, &error);
  if (gif_ == nullptr) {
    error_ = ErrorText(error);
    return;
  }
  width_ = gif_->SWidth;
  height_ = gif_->SHeight;
  // Multiplied as long so that a large screen cannot overflow int; gif_ stays open and is closed
  // by the destructor.
  if (long{width_} * height_ > kMaxGifPixels) {
    error_ = "a screen of " + SizeText(width_, height_) + " is too large, " + kLimitText;
  }
}

GifReader::~GifReader() {
  int error = 0;
  // gif_ is null when DGifOpen failed.
  if (gif_ != nullptr) DGifCloseFile(gif_, &error);
}

// Reads gif_, so it is only reached after a successful open; it returns false so that callers can
// return it directly.
bool GifReader::Failed() {
  error_ = ErrorText(gif_->Error);
  return false;
}

std::vector<std::vector<CellColour>> GifReader::ReadFrames(std::span<const PixelPoint> points,
                                                           int maxFrames, int every) {
  std::vector<std::vector<CellColour>> frames;
  // Every point starts black (0); the vector holds the screen as drawn so far.
  std::vector<CellColour> seen(points.size(), 0);
  // Frames passed over are decoded too, since the ones taken are drawn over them: the work
  // stays within what maxFrames of the largest frames would take.
  long pixelsLeft = kMaxGifPixels * maxFrames;
  long read = 0;
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  // An error left by the constructor means no record is read.
  while (error_.empty() && type != TERMINATE_RECORD_TYPE) {
    if (DGifGetRecordType(gif_, &type) != GIF_OK) {
      Failed();
    } else if (type == EXTENSION_RECORD_TYPE) {
      ReadExtension(control);
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      read += 1;
      // read counts every image record from 1; with every 3, frames 3, 6, 9 … are taken.
      const bool taken = read % every == 0;
      // Checked before decoding, once taking this frame would go past maxFrames.
      if (taken && static_cast<int>(frames.size()) == maxFrames) {
        error_ = "more than the " + std::to_string(maxFrames) + " frames a sequence can hold";
        error_ += every == 1 ? " (--every N takes one frame in N)"
                             : ", taking one frame in " + std::to_string(every);
        break;
      }
      // Kept for DISPOSE_PREVIOUS, which gives the next frame the screen as it was before this
      // one.
      const std::vector<CellColour> before = seen;
      if (!ReadFrame(points, static_cast<int>(read), control.TransparentColor, seen, pixelsLeft)) {
        break;
      }
      // Stored before disposal, so a taken frame shows itself as drawn; disposal only changes what
      // later frames are drawn over.
      if (taken) frames.push_back(seen);
      if (control.DisposalMode == DISPOSE_BACKGROUND) {
        for (std::size_t i = 0; i < points.size(); ++i) {
          // gif_->Image is this frame's descriptor; its rectangle goes back to black rather than
          // to a background colour.
          if (Inside(gif_->Image, points[i])) seen[i] = 0;
        }
      } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
        seen = before;
      }
      // A control block applies to one image only.
      control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
  }
  if (error_.empty() && frames.empty()) error_ = "the GIF has no frames";
  // A file that fails partway gives no frames, even those already read.
  if (!error_.empty()) frames.clear();
  return frames;
}

bool GifReader::ReadExtension(GraphicsControlBlock& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif_, &code, &block) != GIF_OK) return Failed();
  // A malformed control block leaves the frame's defaults.
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    // block[0] is the block's length, its data follows it.
    DGifExtensionToGCB(block[0], block + 1, &control);
  }
  // Every sub-block of an extension has to be read to reach the next record; giflib sets block to
  // null after the last.
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif_, &block) != GIF_OK) return Failed();
  }
  return true;
}

bool GifReader::ReadFrame(std::span<const PixelPoint> points, int frame, int transparent,
                          std::vector<CellColour>& seen, long& pixelsLeft) {
  if (DGifGetImageDesc(gif_) != GIF_OK) return Failed();
  const GifImageDesc& desc = gif_->Image;
  const std::string name = "frame " + std::to_string(frame);
  if (long{desc.Width} * desc.Height > kMaxGifPixels) {
    error_ = name + " of " + SizeText(desc.Width, desc.Height) + " is too large, " + kLimitText;
    return false;
  }
  // Frames passed over are counted too.
  pixelsLeft -= long{desc.Width} * desc.Height;
  if (pixelsLeft < 0) {
    error_ = name + " brings the pixels to decode past those of the frames a sequence can hold";
    return false;
  }
  // A frame's own table comes before the file's.
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap;
  if (map == nullptr) {
    error_ = name + " has no colour table";
    return false;
  }
  if (desc.Width == 0 || desc.Height == 0) {
    // No line to decode: its data is passed over as it is.
    int codeSize = 0;
    GifByteType* block = nullptr;
    // DGifGetCode gives the first data block; the loop consumes the rest until block is null.
    if (DGifGetCode(gif_, &codeSize, &block) != GIF_OK) return Failed();
    while (block != nullptr) {
      if (DGifGetCodeNext(gif_, &block) != GIF_OK) return Failed();
    }
    return true;
  }
  // One line of the frame's width, reused for every row.
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  const int passes = desc.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = desc.Interlace ? kInterlaceStart[pass] : 0;
    const int step = desc.Interlace ? kInterlaceStep[pass] : 1;
    for (int row = start; row < desc.Height; row += step) {
      if (DGifGetLine(gif_, line.data(), desc.Width) != GIF_OK) return Failed();
      for (std::size_t i = 0; i < points.size(); ++i) {
        // row counts from the frame's top, so desc.Top + row is the screen row; every point is
        // tested against every line.
        if (points[i].y != desc.Top + row || !Inside(desc, points[i])) continue;
        const int index = line[static_cast<std::size_t>(points[i].x - desc.Left)];
        // With no control block transparent is NO_TRANSPARENT_COLOR, which no index equals; an
        // index past the table's colours leaves the earlier colour too.
        if (index != transparent && index < map->ColorCount) seen[i] = ColourOf(map->Colors[index]);
      }
    }
  }
  return true;
}

}  // namespace lumora::cli
