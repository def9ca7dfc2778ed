/*
 * Builds the JSON and date text of message records. jsonString quotes and escapes bytes, and
 * dateText formats a record date. messageJson uses both to write one header object with a fixed
 * key order, optionally adding the body lines.
 */
#include "tools/kvmsg/json.h"

#include <cstdio>

#include "editor/msgbase/msgdate.h"

std::string jsonString(std::string_view bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string dateText(const std::tm& t) {
  char buf[48];
  // tm_mon counts from 0, so 11 prints as 12; each "% 100" keeps its field at two digits so the
  // text stays within buf.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", fullYear(t.tm_year),
                (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100,
                t.tm_sec % 100);
  return buf;
}

std::string messageJson(const MsgRecord& r, bool withLines) {
  std::string o = "{\"pos\":" + std::to_string(r.position);
  o += ",\"number\":" + std::to_string(r.number);
  o += ",\"from\":" + jsonString(fieldView(r.from));
  o += ",\"to\":" + jsonString(fieldView(r.to));
  o += ",\"subject\":" + jsonString(fieldView(r.subject));
  o += ",\"orig\":" + jsonString(getaddress(r.orig));
  o += ",\"dest\":" + jsonString(getaddress(r.dest));
  o += ",\"written\":" + jsonString(dateText(r.written));
  o += ",\"arrived\":";
  // A day of 0 is treated as no arrival date, so the value is null.
  o += (r.arrivedValid && r.arrived.tm_mday != 0) ? jsonString(dateText(r.arrived)) : "null";
  o += ",\"attr\":[";
  bool first = true;
  for (const AttrName& a : kAttrNames) {
    if (!(r.attr & a.mask)) continue;
    if (!first) o += ',';
    o += jsonString(a.name);
    first = false;
  }
  o += "],\"replyTo\":" + std::to_string(r.replyTo);
  o += ",\"replies\":[";
  // Reply numbers end at the first zero or after kMaxReplies entries.
  for (int i = 0; i < MsgRecord::kMaxReplies && r.replies[i]; ++i) {
    if (i) o += ',';
    o += std::to_string(r.replies[i]);
  }
  o += ']';
  if (withLines) {
    o += ",\"lines\":[";
    first = true;
    for (const LINE& l : r.bodyLines) {
      std::string_view t = l.text;
      // Only one trailing '\n' is removed; other bytes go through jsonString.
      if (!t.empty() && t.back() == '\n') t.remove_suffix(1);
      if (!first) o += ',';
      o += jsonString(t);
      first = false;
    }
    o += ']';
  }
  return o + "}";
}
