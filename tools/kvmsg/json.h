// The JSON forms kvmsg prints. Strings carry the stored bytes exactly: each
// byte becomes the code point of the same value (byte 1 is \u0001, byte 84h
// is \u0084), written as an escape for every byte outside printable ASCII,
// so the output is plain ASCII and scripts can recover every byte.
#pragma once

#include <string>
#include <string_view>

#include "editor/msgbase/msgbase.h"

// A JSON string literal of the bytes.
std::string jsonString(std::string_view bytes);

// The JSON object of a message header (keys pos, number, from, to, subject,
// orig, dest, written, arrived, attr, replyTo, replies); withLines adds
// "lines" with every line of bodyLines without its line end.
std::string messageJson(const MsgRecord& rec, bool withLines);

// "YYYY-MM-DD HH:MM:SS" of a record date, with the four-digit year of the
// two-digit-year rule.
std::string dateText(const std::tm& t);
