// make test's runner (tests/run_suite.sh) run by root on a tree of its own,
// whose build folder holds stand-in tests: which passes run and as whom, the
// status the run ends with, and who holds the build folder afterwards.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform_io/temp_dir.h"
#include "tests/support/test_display.h"

namespace {

namespace fs = std::filesystem;

// The account make test lends the build folder to (its TEST_USER).
constexpr const char* kTestUser = "tarnwick-test";
constexpr const char* kNeedsRoot = "only root lends the build folder to another account";
constexpr const char* kNoNamespace =
    "no mount namespace may be made here, so there is no pass as the account under a closed folder";

// Stand-in tests as CTest reads them. Each of these leaves a mark in the build
// folder naming the user it ran as; one carries the label of the cases that
// need root.
constexpr const char* kMarkingTests =
    "add_test(anycase /bin/sh -c \"touch anycase-as-$(id -u)\")\n"
    "add_test(rootcase /bin/sh -c \"touch rootcase-as-$(id -u)\")\n"
    "set_tests_properties(rootcase PROPERTIES LABELS root)\n";
constexpr const char* kFailingTest = "add_test(failing /bin/sh -c \"exit 1\")\n";
// A test that starts a game (a stand-in that never ends by itself), says its
// process id and waits on it.
constexpr const char* kGameTest =
    "add_test(game /bin/sh -c \"sleep 1000 & echo $! > game.new && mv game.new game.pid; wait\")\n";

bool Succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool MountNamespacesAllowed() { return Succeeds("unshare --mount --propagation private true"); }

uid_t TestUid() {
  const passwd* entry = getpwnam(kTestUser);
  return entry ? entry->pw_uid : 0;
}

// A process that has ended, though its parent may not have collected it yet.
bool Ended(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return true;
  const auto close = line.rfind(')');
  return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// The exit status as a shell gives it: 128 + the signal for one that killed.
int Status(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A source tree with the runner and a build folder of stand-in tests, in a
// folder of mode 0700, which the account may not search.
class TStandInTree {
 public:
  explicit TStandInTree(const std::string& tests, fs::perms treeMode = fs::perms(0755))
      : tree_(dir_ / "tree"), build_(tree_ + "/build") {
    fs::create_directories(tree_ + "/tests");
    fs::create_directory(build_);
    fs::copy_file(testsupport::SourceDir() + "/tests/run_suite.sh", tree_ + "/tests/run_suite.sh");
    std::ofstream(tree_ + "/CMakeLists.txt") << "# stands in for the project\n";
    SetTests(tests);
    // Modes of its own, whatever the umask of the run.
    for (const auto& entry : fs::recursive_directory_iterator(tree_))
      fs::permissions(entry.path(), fs::perms(entry.is_directory() || entry.path().extension() == ".sh" ? 0755 : 0644));
    fs::permissions(tree_, treeMode);
  }

  void SetTests(const std::string& tests) const { std::ofstream(build_ + "/CTestTestfile.cmake") << tests; }

  // Starts the runner (after the command given, such as a setpriv that drops
  // a capability) with its output kept, as make test does as root.
  pid_t Start(const std::vector<std::string>& before = {}) const {
    std::vector<std::string> words = before;
    words.insert(words.end(), {tree_ + "/tests/run_suite.sh", build_, "1", kTestUser});
    const std::string output = dir_ / "output.txt";
    const pid_t child = fork();
    if (child == 0) {
      // A shell cannot catch a signal that was ignored when it started.
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      if (!freopen(output.c_str(), "w", stdout) || dup2(STDOUT_FILENO, STDERR_FILENO) < 0) _exit(126);
      std::vector<char*> argv;
      for (auto& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    return child;
  }
  int Run(const std::vector<std::string>& before = {}) const { return Status(Start(before)); }

  // The game of kGameTest, once its test has said which it is.
  pid_t WaitForGame(pid_t runner) const {
    pid_t game = 0;
    while (!(std::ifstream(build_ + "/game.pid") >> game)) {
      if (waitpid(runner, nullptr, WNOHANG) == runner) return 0;
      usleep(10'000);
    }
    return game;
  }

  std::string Output() const { return dir_.Get("output.txt"); }
  bool Marked(const std::string& mark) const { return fs::exists(build_ + "/" + mark); }
  uid_t BuildOwner() const {
    struct stat st{};
    return stat(build_.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
  }
  // Whatever in the build folder is not root's.
  std::vector<std::string> NotRoots() const {
    std::vector<std::string> found;
    if (BuildOwner() != 0) found.push_back(build_);
    for (const auto& entry : fs::recursive_directory_iterator(build_)) {
      struct stat st{};
      if (lstat(entry.path().c_str(), &st) == 0 && st.st_uid != 0) found.push_back(entry.path());
    }
    return found;
  }

 private:
  TTempDir dir_;
  std::string tree_;
  std::string build_;
};

using TNotRoots = std::vector<std::string>;

TEST(RunSuiteAsRoot, WhereTheAccountsPassCannotBeArrangedTheWholeSuiteRunsOnceAsRootSayingWhy) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const std::vector<std::string> withoutSysAdmin = {"setpriv", "--bounding-set=-sys_admin",
                                                    "--inh-caps=-sys_admin", "--"};
  const struct {
    const char* what;
    std::vector<std::string> before;
    fs::perms treeMode;
  } cases[] = {
      {"root without CAP_SYS_ADMIN, as in a container: no mount namespace, and a folder above the tree closed",
       withoutSysAdmin, fs::perms(0755)},
      {"the tree itself closed to the account, as a clone made under umask 077", {}, fs::perms(0700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.before.empty() && !Succeeds("setpriv --bounding-set=-sys_admin true")) {
      std::printf("not tried: %s (no capability can be dropped here)\n", c.what);
      continue;
    }
    TStandInTree tree(std::string(kMarkingTests) + kFailingTest, c.treeMode);
    // CTest's own status for a failed test, not the runner's.
    EXPECT_EQ(tree.Run(c.before), 8) << tree.Output();
    EXPECT_NE(tree.Output().find("== The whole suite as root: no pass as the ordinary user tarnwick-test here, for "),
              std::string::npos)
        << tree.Output();
    EXPECT_TRUE(tree.Marked("anycase-as-0"));
    EXPECT_TRUE(tree.Marked("rootcase-as-0"));
    EXPECT_EQ(tree.NotRoots(), TNotRoots{});
  }
}

TEST(RunSuiteAsRoot, TheWholeSuiteRunsAsTheAccountThenTheCasesThatNeedRootAsRoot) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  if (!MountNamespacesAllowed()) GTEST_SKIP() << kNoNamespace;
  const TStandInTree tree(kMarkingTests);
  EXPECT_EQ(tree.Run(), 0) << tree.Output();
  const std::string uid = std::to_string(TestUid());
  EXPECT_NE(tree.Output().find("== The whole suite as the ordinary user tarnwick-test (uid " + uid + "), with "),
            std::string::npos)
      << tree.Output();
  EXPECT_TRUE(tree.Marked("anycase-as-" + uid));
  EXPECT_FALSE(tree.Marked("anycase-as-0"));
  EXPECT_TRUE(tree.Marked("rootcase-as-0"));
  EXPECT_EQ(tree.NotRoots(), TNotRoots{});

  // A build with no case labelled for root would leave what needs root
  // untried: the root pass fails.
  const TStandInTree unlabelled("add_test(anycase /bin/true)\n");
  EXPECT_NE(unlabelled.Run(), 0) << unlabelled.Output();
  EXPECT_NE(unlabelled.Output().find("as root: FAILED"), std::string::npos) << unlabelled.Output();
}

TEST(RunSuiteAsRoot, TermOrIntEndsTheAccountsPassWithItsGamesAndGivesTheBuildFolderBack) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  if (!MountNamespacesAllowed()) GTEST_SKIP() << kNoNamespace;
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    const TStandInTree tree(kGameTest);
    const pid_t runner = tree.Start();
    const pid_t game = tree.WaitForGame(runner);
    ASSERT_GT(game, 0) << tree.Output();
    EXPECT_EQ(tree.BuildOwner(), TestUid());
    ASSERT_EQ(kill(runner, sig), 0);
    EXPECT_EQ(Status(runner), 128 + sig) << tree.Output();
    EXPECT_TRUE(Ended(game));
    EXPECT_EQ(tree.NotRoots(), TNotRoots{});
  }
}

TEST(RunSuiteAsRoot, ARunAfterOneKilledOutrightGivesTheBuildFolderBackToItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  if (!MountNamespacesAllowed()) GTEST_SKIP() << kNoNamespace;
  const TStandInTree tree(kGameTest);
  const pid_t runner = tree.Start();
  const pid_t game = tree.WaitForGame(runner);
  ASSERT_GT(game, 0) << tree.Output();
  const pid_t pass = getpgid(game);
  ASSERT_GT(pass, 0);
  ASSERT_EQ(kill(runner, SIGKILL), 0);
  ASSERT_EQ(kill(-pass, SIGKILL), 0);
  EXPECT_EQ(Status(runner), 128 + SIGKILL);
  ASSERT_EQ(tree.BuildOwner(), TestUid()) << "the account no longer holds the build folder";

  tree.SetTests(kMarkingTests);
  EXPECT_EQ(tree.Run(), 0) << tree.Output();
  EXPECT_EQ(tree.NotRoots(), TNotRoots{});
}

}  // namespace
