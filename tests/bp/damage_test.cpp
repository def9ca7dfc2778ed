// Damaged index files: a wrong revision, a file cut short, flipped bytes and
// a tree that would outgrow the cursor. Each must end the program with the
// fatal error text and exit code 255, or keep working; never crash or hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bp/bp_err.h"
#include "bp/bplus.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

ENTRY make_entry(const std::string& key, const std::string& data) {
  ENTRY e;
  set_key(e, key);
  set_data(e, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
  return e;
}

// Opens the index and reads every entry forwards, backwards and by key.
void read_everything(const std::string& name, int n) {
  IX_DESC ix;
  open_index(name, ix, 1);
  ENTRY e;
  for (int r = first_key(e, ix); r == 1; r = next_key(e, ix)) {
  }
  for (int r = last_key(e, ix); r == 1; r = prev_key(e, ix)) {
  }
  for (int i = 0; i < n; i += 7) {
    ENTRY k = make_entry("key" + std::to_string(i), "");
    locate_key(k, ix);
  }
  close_index(ix);
}

bool exit_0_or_255(int status) {
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 255);
}

class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bpdmgXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    name_ = (dir_ / "d.kvi").string();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    IX_DESC ix;
    make_index(name_, ix, 1);
    for (int i = 0; i < kEntries; ++i) {
      ENTRY e = make_entry("key" + std::to_string(i), std::string(i % 40, 'd'));
      add_key(e, ix);
    }
    close_index(ix);
    good_ = read_file(name_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static constexpr int kEntries = 600;
  fs::path dir_;
  std::string name_;
  Bytes good_;
};

TEST_F(DamageTest, WrongRevisionIsFatal) {
  Bytes f = good_;
  f[8] = 0x01;  // rev bytes 01 00: 1 instead of 256
  f[9] = 0x00;
  write_file(name_, f);
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to standard output
        IX_DESC ix;
        open_index(name_, ix, 1);
      },
      ::testing::ExitedWithCode(255), "\nFATAL ERROR!\nInvalid revision, rebuild index.\n\n");
}

TEST_F(DamageTest, MissingFileIsFatal) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        IX_DESC ix;
        open_index((dir_ / "none.kvi").string(), ix, 1);
      },
      ::testing::ExitedWithCode(255), "Cannot open/close index.");
}

TEST_F(DamageTest, TruncatedFileIsFatal) {
  for (std::size_t cut : {std::size_t{5}, std::size_t{500}, good_.size() - 100}) {
    write_file(name_, Bytes(good_.begin(), good_.begin() + static_cast<long>(cut)));
    EXPECT_EXIT(
        {
          dup2(2, 1);
          read_everything(name_, kEntries);
          std::exit(0);
        },
        ::testing::ExitedWithCode(255), "Error while reading index.")
        << "cut at " << cut;
  }
}

TEST_F(DamageTest, FlippedBytesNeverCrash) {
  std::mt19937 rng(7);
  for (int round = 0; round < 15; ++round) {
    Bytes f = good_;
    for (int k = 0; k < 3; ++k) {
      std::size_t at = 11 + rng() % (f.size() - 11);
      f[at] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    }
    write_file(name_, f);
    EXPECT_EXIT(
        {
          read_everything(name_, kEntries);
          std::exit(0);
        },
        exit_0_or_255, "")
        << "round " << round;
  }
}

TEST_F(DamageTest, SelfPointingChildIsFatal) {
  // A block whose child pointer names the block itself must not send the
  // walk round for ever.
  Bytes f = good_;
  const std::int32_t p0 = static_cast<std::int32_t>(f[17] | f[18] << 8 | f[19] << 16 | f[20] << 24);
  ASSERT_GT(p0, 0) << "the fixture has more than one level";
  std::size_t off = static_cast<std::size_t>(p0) + 11;
  // The child's own p0 (or first entry pointer) now points back to itself.
  for (int i = 0; i < 4; ++i) f[off + 6 + i] = f[off + i];
  write_file(name_, f);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        read_everything(name_, kEntries);
        std::exit(0);
      },
      ::testing::ExitedWithCode(255), "FATAL ERROR!");
}

// Entries of 255 bytes leave room for three in a block, so the tree grows
// tall fast; the split that would make a ninth level stops the program
// before anything of it is written.
TEST_F(DamageTest, NinthLevelIsFatal) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        IX_DESC ix;
        make_index((dir_ / "tall.kvi").string(), ix, 0);
        for (int i = 0; i < 1000000; ++i) {
          char k[16];
          std::snprintf(k, sizeof k, "%08d", i);
          ENTRY e = make_entry(std::string(k) + std::string(247, 'x'), "");
          add_key(e, ix);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(255), "\nFATAL ERROR!\nError while writing index.\n\n");
}

TEST(BpErr, TextsOfTheEditorForm) {
  EXPECT_EQ(bp_err::text(1, 2076), "FATAL ERROR! Error while reading index. - Record Number 2076");
  EXPECT_EQ(bp_err::text(3, 0), "FATAL ERROR! Invalid revision, rebuild index.");
  EXPECT_STREQ(bp_err::message(0), "Cannot open/close index.");
  EXPECT_STREQ(bp_err::message(2), "Error while writing index.");
}

}  // namespace
