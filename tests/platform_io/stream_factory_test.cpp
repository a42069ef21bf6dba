// The chain of stream factories behind plat::ReadFile, WriteFile and OpenFile
// for paths of the form protocol + "::" + rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/stream.h"
#include "tests/platform_io/temp_dir.h"

namespace {

// One question put to a factory, copied as strings so that it can be checked after the call.
struct TAsked {
  std::string Url, Proto, Path;
  bool Readable = false, Writeable = false;
};

// Answers its protocol with a stream holding its name, and notes every question.
class TNamedFactory : public plat::TStreamFactory {
 public:
  TNamedFactory(std::string proto, std::string name, std::vector<TAsked>* log)
      : proto_(std::move(proto)), name_(std::move(name)), log_(log) {}
  std::unique_ptr<TStream> CreateStream(const std::string& url, const std::string& proto, const std::string& path,
                                        bool readable, bool writeable) override {
    log_->push_back({url, proto, path, readable, writeable});
    // Null passes the question on to the next factory. It was logged before this, so a refusal
    // counts among the questions too.
    if (proto != proto_) return nullptr;
    return plat::CreateMemoryStream(std::vector<uint8_t>(name_.begin(), name_.end()));
  }
  const std::string& Name() const { return name_; }

 private:
  std::string proto_, name_;
  std::vector<TAsked>* log_;
};

// Registers factories for one test and unlinks them afterwards.
class StreamFactories : public ::testing::Test {
 protected:
  void TearDown() override {
    // The registered factories outlast a test, and each holds a pointer to this fixture's asked_,
    // so they must be unlinked before the fixture goes. The dynamic_cast leaves factories of other
    // types registered.
    plat::UnregisterStreamFactories(
        [](const plat::TStreamFactory& f) { return dynamic_cast<const TNamedFactory*>(&f) != nullptr; });
  }
  void Add(const std::string& proto, const std::string& name) {
    plat::RegisterStreamFactory(std::make_unique<TNamedFactory>(proto, name, &asked_));
  }
  static std::string All(std::unique_ptr<TStream> s) {
    // Tells a missing stream from an empty one, which would give "".
    if (!s) return "<none>";
    auto bytes = s->ReadAll();
    return std::string(bytes.begin(), bytes.end());
  }
  std::vector<TAsked> asked_;
};

TEST_F(StreamFactories, ProtocolIsLowerCasedAndPrefixesStrippedBeforeAsking) {
  Add("mem", "answer");
  EXPECT_EQ(All(plat::ReadFile("littleendian::utf8::MeM::Sub/Name.TXT")), "answer");
  ASSERT_EQ(asked_.size(), 1u);
  // Url has lost the two prefixes but keeps its case; only Proto is lowered.
  EXPECT_EQ(asked_[0].Url, "MeM::Sub/Name.TXT");
  EXPECT_EQ(asked_[0].Proto, "mem");
  EXPECT_EQ(asked_[0].Path, "Sub/Name.TXT");  // the rest keeps its case
  EXPECT_TRUE(asked_[0].Readable);
  EXPECT_FALSE(asked_[0].Writeable);

  // Only the first "::" separates; the rest may hold more.
  EXPECT_EQ(All(plat::ReadFile("mem::a::b")), "answer");
  EXPECT_EQ(asked_.back().Path, "a::b");
}

TEST_F(StreamFactories, AskedNewestFirstUntilOneAnswers) {
  Add("one", "older one");
  Add("two", "two");
  Add("one", "newer one");
  EXPECT_EQ(All(plat::ReadFile("one::x")), "newer one");
  // The older factory of the same protocol was not reached.
  EXPECT_EQ(asked_.size(), 1u);
  asked_.clear();
  EXPECT_EQ(All(plat::ReadFile("two::x")), "two");
  // Asked in turn: "newer one" declines, "two" answers, and "older one" is not reached.
  EXPECT_EQ(asked_.size(), 2u) << "the newer one declined first";
  asked_.clear();
  EXPECT_EQ(All(plat::ReadFile("three::x")), "<none>");
  EXPECT_EQ(asked_.size(), 3u);

  // The static_cast needs every factory still registered here to be a TNamedFactory. The result is
  // the number removed.
  EXPECT_EQ(plat::UnregisterStreamFactories([](const plat::TStreamFactory& f) {
              return static_cast<const TNamedFactory&>(f).Name() == "newer one";
            }),
            1);
  EXPECT_EQ(All(plat::ReadFile("one::x")), "older one");
}

TEST_F(StreamFactories, ModesAreTheOpenersAndAProtocolNeverFallsBackToAFile) {
  Add("mem", "m");
  TTempDir dir;
  const auto before = std::filesystem::current_path();
  // A relative name such as "other::made" would now land in the temporary folder, where the checks
  // below can look for it.
  std::filesystem::current_path(dir.Path());
  // Goes back even when an ASSERT leaves the test early. Being declared after dir, it is destroyed
  // first, so the process has left the folder before that is removed.
  struct TBack {
    std::filesystem::path To;
    ~TBack() { std::filesystem::current_path(To); }
  } back{before};
  // The streams returned are dropped at once; only the questions they caused are looked at.
  plat::WriteFile("mem::w");
  plat::OpenFile("mem::rw");
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_FALSE(asked_[0].Readable);
  EXPECT_TRUE(asked_[0].Writeable);
  EXPECT_TRUE(asked_[1].Readable);
  EXPECT_TRUE(asked_[1].Writeable);

  // Nobody answers "other": no file of that odd name is made or read.
  EXPECT_EQ(plat::WriteFile("other::made"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "other::made"));
  // Put uses the standard library's file stream, so a real file of this name exists and the null
  // below is a refusal, not a missing file.
  dir.Put("other::there", "file");
  EXPECT_EQ(plat::ReadFile("other::there"), nullptr);
}

TEST_F(StreamFactories, PathsWithoutAProtocolAreFiles) {
  Add("mem", "m");
  TTempDir dir;
  dir.Put("plain.txt", "plain");
  // "::" after a folder, or at the very start, belongs to a file name.
  std::filesystem::create_directory(dir / "mem::dir");
  dir.Put("mem::dir/f.txt", "in folder");
  const std::pair<std::string, std::string> cases[] = {
      {dir / "plain.txt", "plain"},
      {"utf8::" + (dir / "plain.txt"), "plain"},
      {dir / "mem::dir/f.txt", "in folder"},
  };
  for (const auto& [path, bytes] : cases) EXPECT_EQ(All(plat::ReadFile(path)), bytes) << path;
  // No factory was asked, not even for the path whose folder is called "mem::dir".
  EXPECT_TRUE(asked_.empty());

  std::string proto, rest;
  EXPECT_FALSE(plat::SplitStreamProtocol("::x", proto, rest));
  // A slash before the "::" makes it part of a file's path.
  EXPECT_FALSE(plat::SplitStreamProtocol("a/b::c", proto, rest));
  // utf8 is a prefix to strip, not a protocol, and "plain" alone has no "::" left.
  EXPECT_FALSE(plat::SplitStreamProtocol("utf8::plain", proto, rest));
  // With UTF8:: stripped, "Pak::" remains: an empty rest still counts as a protocol path.
  ASSERT_TRUE(plat::SplitStreamProtocol("UTF8::Pak::", proto, rest));
  EXPECT_EQ(proto, "pak");
  EXPECT_EQ(rest, "");
}

TEST_F(StreamFactories, WholeFileLoadingGoesThroughTheChain) {
  Add("mem", "loaded bytes");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::LoadFileBytes("mem::anything", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "loaded bytes");
  auto bank = plat::LoadBank("MEM::x");
  ASSERT_TRUE(bank);
  // "loaded bytes" is 6 + 1 + 5 = 12 characters.
  EXPECT_EQ(bank->Size(), 12u);
  EXPECT_FALSE(plat::LoadFileBytes("none::x", bytes));
}

}  // namespace
