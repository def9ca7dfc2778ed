// The CRC-32 keys of JAM: the recipient key of index records, the user key of
// lastread records and the MSGID/REPLY CRCs of message headers. All are the
// reflected CRC-32 started at 0xFFFFFFFF with no final inversion, taken over
// the text with ASCII letters lower-cased; other JAM software links replies
// and finds lastread records by exactly these values.
#pragma once

#include <cstdint>
#include <string_view>

namespace jam {

// CRC of the lower-cased text (recipient names, user names).
std::uint32_t nameCrc(std::string_view text);

// CRC of a MSGID or REPLY text: blanks and tabs removed at both ends, then
// lower-cased.
std::uint32_t idCrc(std::string_view text);

}  // namespace jam
