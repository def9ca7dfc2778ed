// Bounded chain walks over hand-built data files: every kind of damage ends
// the walk with its code instead of looping or reading outside the file.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "editor/msgbase/squish/squish_chain.h"
#include "editor/msgbase/squish/squish_msghdr.h"
#include "tests/msgbase/testutil.h"

using namespace squish;

namespace {

// A data file in memory: the base header, then frames laid end to end.
struct Image {
  // Base header for the image; file() encodes it into the first BaseHeader::kSize bytes, so fields
  // changed by a damage case before file() reach the data file.
  BaseHeader bh;
  // Starts as BaseHeader::kSize zero bytes holding the header's place, so the first frame added
  // lands at offset BaseHeader::kSize.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(BaseHeader::kSize);

  // Appends a frame with room for `room` bytes and returns its offset.
  std::uint32_t add(FrameHeader fh, std::uint32_t room) {
    // Taken before the resize, so it is where the new frame header begins.
    const auto ofs = std::uint32_t(bytes.size());
    fh.frameLength = room;
    // The frame takes its header plus `room` bytes; the room bytes stay zero.
    bytes.resize(bytes.size() + FrameHeader::kSize + room);
    fh.encode(std::span(bytes).subspan(ofs));
    // endFrame follows the end of the last frame added, which is also the image size.
    bh.endFrame = std::uint32_t(bytes.size());
    return ofs;
  }
  FrameHeader frame(std::uint32_t ofs) {
    FrameHeader f;
    f.decode(std::span(bytes).subspan(ofs));
    return f;
  }
  void put(std::uint32_t ofs, const FrameHeader& f) { f.encode(std::span(bytes).subspan(ofs)); }
  // The base header is encoded only here, at the last moment, after all damage has been applied.
  SqFile file(const kvtest::TempDir& dir) {
    bh.encode(bytes);
    const std::string p = dir.file("t.sqd");
    kvtest::writeBytes(p, std::string(bytes.begin(), bytes.end()));
    return SqFile(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
  }
};

// msgLength covers the message header plus `ctl` control bytes, so with the default it is just
// MsgHeader::kSize.
FrameHeader message(std::uint32_t ctl = 0) {
  FrameHeader f;
  f.type = FrameHeader::kMessage;
  f.msgLength = MsgHeader::kSize + ctl;
  f.ctlLength = ctl;
  return f;
}

FrameHeader freeFrame() {
  FrameHeader f;
  f.type = FrameHeader::kFree;
  return f;
}

// Three message frames linked in order, and two free frames.
Image sample(std::uint32_t (&m)[3], std::uint32_t (&f)[2]) {
  Image img;
  // Each message frame takes FrameHeader::kSize + 300 bytes, so m[i] = BaseHeader::kSize + i *
  // (FrameHeader::kSize + 300); the free frames follow them.
  for (auto& o : m) o = img.add(message(), 300);
  for (auto& o : f) o = img.add(freeFrame(), 100);
  // Decodes, changes only prev and next, and re-encodes, so the type and lengths set by add() are
  // kept.
  auto link = [&](std::uint32_t prev, std::uint32_t cur, std::uint32_t next) {
    FrameHeader h = img.frame(cur);
    h.prev = prev;
    h.next = next;
    img.put(cur, h);
  };
  // A prev or next of 0 marks the end of a chain in both directions.
  link(0, m[0], m[1]);
  link(m[0], m[1], m[2]);
  link(m[1], m[2], 0);
  link(0, f[0], f[1]);
  link(f[0], f[1], 0);
  // uid is one above the highest message number.
  img.bh.numMsg = img.bh.highMsg = 3;
  img.bh.uid = 4;
  img.bh.beginFrame = m[0];
  img.bh.lastFrame = m[2];
  img.bh.freeFrame = f[0];
  img.bh.lastFreeFrame = f[1];
  return img;
}

}  // namespace

TEST(SquishChain, WalksBothChainsOfASoundFile) {
  kvtest::TempDir dir;
  std::uint32_t m[3], f[2];
  Image img = sample(m, f);
  SqFile sqd = img.file(dir);
  std::vector<std::uint32_t> msgs, frees;
  // A sound walk returns 0 and lists the frame offsets in chain order, starting at beginFrame or
  // freeFrame.
  EXPECT_EQ(walkChain(sqd, img.bh, Chain::kMessages, msgs), 0);
  EXPECT_EQ(walkChain(sqd, img.bh, Chain::kFree, frees), 0);
  EXPECT_EQ(msgs, (std::vector<std::uint32_t>{m[0], m[1], m[2]}));
  EXPECT_EQ(frees, (std::vector<std::uint32_t>{f[0], f[1]}));
}

TEST(SquishChain, DamageEndsTheWalkWithItsCode) {
  struct Case {
    const char* what;
    void (*damage)(Image&, const std::uint32_t*, const std::uint32_t*);
    Chain chain;
    int code;
  };
  // Each case damages a fresh sample and names the chain it walks and the code that must end the
  // walk.
  const Case cases[] = {
      {"loop back to the first message",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[2]);
         h.next = m[0];
         i.put(m[2], h);
       },
       Chain::kMessages, 2},
      {"self loop in the free chain",
       [](Image& i, const std::uint32_t*, const std::uint32_t* f) {
         FrameHeader h = i.frame(f[0]);
         h.next = f[0];
         i.put(f[0], h);
       },
       Chain::kFree, 2},
      {"link inside the base header",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[0]);
         // Offset 100 falls inside the base header, where no frame can start.
         h.next = 100;
         i.put(m[0], h);
       },
       Chain::kMessages, 6},
      {"link past the end offset",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[0]);
         // A link beyond endFrame, even though it lies a whole frame header past the end.
         h.next = i.bh.endFrame + 28;
         i.put(m[0], h);
       },
       Chain::kMessages, 2},
      {"wrong frame id",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[1]);
         h.id = 0x12345678;
         i.put(m[1], h);
       },
       Chain::kMessages, 2},
      {"free frame in the message chain",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[1]);
         h.type = FrameHeader::kFree;
         i.put(m[1], h);
       },
       Chain::kMessages, 11},
      {"message frame in the free chain",
       [](Image& i, const std::uint32_t*, const std::uint32_t* f) {
         FrameHeader h = i.frame(f[1]);
         h.type = FrameHeader::kMessage;
         i.put(f[1], h);
       },
       Chain::kFree, 2},
      {"corrupt control length",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[1]);
         // Far larger than msgLength, which here is only MsgHeader::kSize.
         h.ctlLength = 0x7FFFFFFF;
         i.put(m[1], h);
       },
       Chain::kMessages, 12},
      {"frame runs past the end offset",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[1]);
         // The lengths run far beyond endFrame; this gives the same code as the oversized control
         // length.
         h.frameLength = h.msgLength = 100000;
         i.put(m[1], h);
       },
       Chain::kMessages, 12},
      {"back link does not match",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) {
         FrameHeader h = i.frame(m[2]);
         // m[2] should point back to m[1]; the forward links stay intact.
         h.prev = m[0];
         i.put(m[2], h);
       },
       Chain::kMessages, 2},
      {"last-frame offset points elsewhere",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) { i.bh.lastFrame = m[1]; },
       Chain::kMessages, 2},
      {"truncated data file",
       [](Image& i, const std::uint32_t* m, const std::uint32_t*) { i.bytes.resize(m[2] + 10); },
       Chain::kMessages, 2},
  };
  for (const Case& c : cases) {
    kvtest::TempDir dir;
    std::uint32_t m[3], f[2];
    Image img = sample(m, f);
    // Damage goes into the in-memory image before file() writes it out.
    c.damage(img, m, f);
    // Truncation must survive the header write-back of file().
    SqFile sqd = img.file(dir);
    std::vector<std::uint32_t> out;
    EXPECT_EQ(walkChain(sqd, img.bh, c.chain, out), c.code) << c.what;
    // Even a failed walk never collects more offsets than maxFrames allows for this header, so a
    // loop cannot grow the list without limit.
    EXPECT_LE(out.size(), maxFrames(img.bh)) << c.what;
  }
}

TEST(SquishChain, ReadFrameBounds) {
  kvtest::TempDir dir;
  std::uint32_t m[3], f[2];
  Image img = sample(m, f);
  SqFile sqd = img.file(dir);
  FrameHeader fh;
  // Offsets 0 and 255 both fall in the header area and give the same code as a link into the base
  // header.
  EXPECT_EQ(readFrame(sqd, img.bh, 0, fh), 6);
  EXPECT_EQ(readFrame(sqd, img.bh, 255, fh), 6);
  // endFrame is one past the last frame, so nothing can be read there.
  EXPECT_EQ(readFrame(sqd, img.bh, img.bh.endFrame, fh), 2);
  // Four bytes into a real frame header, so the bytes read as a frame id do not match.
  EXPECT_EQ(readFrame(sqd, img.bh, m[0] + 4, fh), 2);  // no frame id there
  EXPECT_EQ(readFrame(sqd, img.bh, m[1], fh), 0);
  // On success the decoded header is left in fh.
  EXPECT_EQ(fh.prev, m[0]);
}
