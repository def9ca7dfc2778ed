/*
 * Reads and writes the help file layout described in helpfile.h. open reads the header and the
 * index through readAt, which refuses any range reaching past the file size. loadTopic then finds
 * a topic's index entry, reads its record piece by piece and passes it to layoutTopic, which
 * splits the text into lines and keeps only the references that fit on one line. Every failure
 * increments errors, and usable() stays false from then on, so later loads return false even when
 * their own reads succeed. buildHelpFile writes the same layout: header, topic records, then the
 * index after the last record.
 */
#include "editor/tui/helpfile.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "common/le.h"

namespace tui {

void THelpTopic::clear() {
  number = 0;
  text.clear();
  references.clear();
  lines.clear();
}

void layoutTopic(THelpTopic& topic) {
  topic.lines.clear();
  std::size_t start = 0;
  // Text after the last '\n' gets no line: for "ab\ncd" only the line {0, 2} exists.
  for (std::size_t nl = topic.text.find('\n'); nl != std::string::npos; nl = topic.text.find('\n', start)) {
    topic.lines.push_back({start, nl - start});
    start = nl + 1;
  }
  std::vector<HelpReference> kept;
  kept.reserve(topic.references.size());
  for (HelpReference ref : topic.references) {
    if (ref.length == 0) continue;
    // Computed in size_t, so position + length cannot wrap at 16 bits.
    const std::size_t end = std::size_t{ref.position} + ref.length;
    // Lines are ordered, so the first that ends at or after the reference's
    // end is the only one that can hold all of it.
    const auto it = std::lower_bound(topic.lines.begin(), topic.lines.end(), end,
                                     [](const HelpLine& l, std::size_t e) { return l.start + l.length < e; });
    if (it == topic.lines.end() || it->start > ref.position) continue;
    ref.line = static_cast<std::int32_t>(it - topic.lines.begin());
    kept.push_back(ref);
  }
  topic.references = std::move(kept);
}

// Checking offset > size_ first and then comparing n with size_ - offset means offset + n is never
// computed, so it cannot overflow.
bool THelpIndex::readAt(std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out) {
  // Checked against the size first, so a count from the file never asks for
  // more memory than the file has bytes.
  if (offset > size_ || n > size_ - offset) return false;
  out.resize(n);
  return file_.readExactAt(static_cast<std::int64_t>(offset), out);
}

bool THelpIndex::open(std::string_view path) {
  // Set before anything can fail, so opened() tells that an open was tried, not that it worked.
  opened_ = true;
  const char* notRegular = nullptr;
  file_ = openRegularFile(path, notRegular);
  // A file_ that did not open is taken as size -1, the same failure as a negative size.
  const std::int64_t size = file_ ? file_.size() : -1;
  if (size < 0) {
    ++errors;
    return false;
  }
  size_ = static_cast<std::uint64_t>(size);
  std::vector<std::uint8_t> head;
  // The whole header must lie inside the file before the magic is compared, so a file shorter than
  // 12 bytes fails here.
  if (!readAt(0, kHelpHeaderSize, head) || std::memcmp(head.data(), kHelpMagic, 4) != 0) {
    ++errors;
    return false;
  }
  indexPosition = le::get32(&head[4]);
  topicCount = le::get16(&head[8]);
  entryCount = le::get16(&head[10]);
  std::vector<std::uint8_t> raw;
  // entryCount is at most 65535, so the index read is at most 393210 bytes, and it still has to
  // fit in the file.
  if (!readAt(indexPosition, std::size_t{entryCount} * kHelpIndexEntrySize, raw)) {
    ++errors;
    return false;
  }
  entries.resize(entryCount);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].position = le::get32(&raw[i * kHelpIndexEntrySize]);
    entries[i].topic = le::get16(&raw[i * kHelpIndexEntrySize + 4]);
  }
  return true;
}

// The reads are chained through ok: index entry, 2-byte length, text, 4-byte number and count,
// then the references. The first failure skips the rest. An entry position of 0 means no topic.
bool THelpIndex::loadTopic(std::uint16_t number, THelpTopic& topic) {
  topic.clear();
  // When the index has duplicate numbers, only the first matching entry is used.
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [number](const HelpIndexEntry& e) { return e.topic == number; });
  bool ok = entry != entries.end() && entry->position != 0;
  std::vector<std::uint8_t> buf;
  std::uint64_t at = ok ? entry->position : 0;
  std::uint16_t length = 0;
  ok = ok && readAt(at, 2, buf);
  if (ok) {
    length = le::get16(buf.data());
    at += 2;
    ok = readAt(at, length, buf);
  }
  if (ok) {
    topic.text.assign(buf.begin(), buf.end());
    at += length;
    ok = readAt(at, 4, buf);
  }
  if (ok) {
    topic.number = le::get16(&buf[0]);
    const std::uint16_t count = le::get16(&buf[2]);
    at += 4;
    ok = readAt(at, std::size_t{count} * kHelpReferenceSize, buf);
    if (ok) {
      topic.references.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &buf[i * kHelpReferenceSize];
        // line stays -1 until layoutTopic places the reference.
        topic.references[i] = {le::get16(p), le::get16(p + 2), le::get16(p + 4), -1};
      }
    }
  }
  // A partly filled topic is cleared again, so callers never see half a topic.
  if (!ok) {
    ++errors;
    topic.clear();
    return false;
  }
  if (usable()) layoutTopic(topic);
  return usable();
}

// Each record is written at the current end and its offset is remembered for the index. The index
// position is the size reached after all records, so with no topics the file is 12 bytes and the
// index position is 12.
std::vector<std::uint8_t> buildHelpFile(const std::vector<HelpTopicRecord>& topics) {
  std::vector<std::uint8_t> out(kHelpHeaderSize);
  std::memcpy(out.data(), kHelpMagic, 4);
  std::vector<std::uint32_t> positions;
  for (const HelpTopicRecord& t : topics) {
    positions.push_back(static_cast<std::uint32_t>(out.size()));
    const std::size_t at = out.size();
    // The 6 bytes are the 2-byte length, the 2-byte number and the 2-byte reference count.
    out.resize(at + 6 + t.text.size() + kHelpReferenceSize * t.references.size());
    std::uint8_t* p = &out[at];
    le::put16(p, static_cast<std::uint16_t>(t.text.size()));
    std::memcpy(p + 2, t.text.data(), t.text.size());
    p += 2 + t.text.size();
    le::put16(p, t.number);
    le::put16(p + 2, static_cast<std::uint16_t>(t.references.size()));
    p += 4;
    for (const HelpReference& r : t.references) {
      le::put16(p, r.target);
      le::put16(p + 2, r.position);
      le::put16(p + 4, r.length);
      p += kHelpReferenceSize;
    }
  }
  le::put32(&out[4], static_cast<std::uint32_t>(out.size()));
  le::put16(&out[8], static_cast<std::uint16_t>(topics.size()));
  // The topic count and the entry count are equal, since each topic gets exactly one entry.
  le::put16(&out[10], static_cast<std::uint16_t>(topics.size()));
  for (std::size_t i = 0; i < topics.size(); ++i) {
    std::uint8_t e[kHelpIndexEntrySize];
    le::put32(e, positions[i]);
    le::put16(e + 4, topics[i].number);
    out.insert(out.end(), e, e + kHelpIndexEntrySize);
  }
  return out;
}

}  // namespace tui
