// New-mail notification: after a local message has been written, leave the
// mark that tells the mail processor where new mail lies.
//   Hudson        echomail.bbs / netmail.bbs in the Hudson system directory:
//                 the message's 16-bit header record number is appended.
//   JAM           echomail.jam / netmail.jam in the JAM notification
//                 directory: the line "<base name> <number>" is appended.
//   Squish, *.MSG echomail only: the area tag is appended as a line to the
//                 Squish notification file unless it is already listed.
// Other area kinds write nothing.
#pragma once

#include <cstdint>
#include <string>

// Where the notification files live (from the configuration).
struct NotifySettings {
  std::string hudsonSysDir;      // empty: the current directory
  std::string jamNotifyDir;      // empty: the current directory
  std::string squishNotifyFile;  // empty: no Squish/*.MSG notification
};

// What was written.
struct NewMail {
  int format = 0;             // baseformat::
  int kind = 0;               // areakind::
  std::string tag;            // area tag
  std::string basePath;       // the base's (translated) path
  std::uint32_t number = 0;   // the new message's number
  std::uint32_t hudsonRecord = 0;  // Hudson: header record number (record.toKey)
};

// Appends the notification for one new message; false when a file could
// not be written (nothing to do counts as success).
bool notifyNewMail(const NewMail& mail, const NotifySettings& where);
