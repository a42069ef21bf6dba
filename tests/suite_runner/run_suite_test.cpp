// make test's runner (tests/run_suite.sh) run by root on a tree of its own,
// whose build folder holds stand-in tests: which passes run and as whom, the
// status the run ends with, what a signal ends, and who holds the build folder
// afterwards; and, by anyone, in a PID namespace of its own, what it leaves
// alone when ending a pass.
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
#include <functional>
#include <map>
#include <sstream>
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
// A test that starts an X server and a game (stand-ins that never end by
// themselves) each in a session of its own, as a program may: the server as
// its child, the game left to init at once, as a program that goes into the
// background does. Each says its process id in the build folder (the test
// its own and its CTest's too); then the test waits.
struct TGameTest {
  bool rootOnly = false;  // a case that needs root: it passes at once when not root
  bool stubborn = false;  // the game ignores HUP, INT, QUIT and TERM
};
std::string GameTest(TGameTest how = {}) {
  std::string tests = "add_test(game /bin/sh -c [=[\n";
  if (how.rootOnly) tests += "[ \"$(id -u)\" = 0 ] || exit 0\n";
  tests +=
      "setsid sh -c 'echo $$ > xserver.new && mv xserver.new xserver.pid && exec sleep 1000' &\n"
      "setsid -f sh -c '" +
      std::string(how.stubborn ? "trap \"\" HUP INT QUIT TERM; " : "") +
      "echo $$ > game.new && mv game.new game.pid && exec sleep 1000'\n"
      "echo $PPID > ctest.new && mv ctest.new ctest.pid\n"
      "echo $$ > test.new && mv test.new test.pid\n"
      "wait\n"
      "]=])\n";
  if (how.rootOnly) tests += "set_tests_properties(game PROPERTIES LABELS root)\n";
  return tests;
}
const std::vector<std::string> kStandIns = {"ctest", "test", "xserver", "game"};

// Root without CAP_SYS_ADMIN, as in a container: no mount namespace.
const std::vector<std::string> kWithoutSysAdmin = {"setpriv", "--bounding-set=-sys_admin", "--inh-caps=-sys_admin",
                                                   "--"};
// A previous owner of the build folder that is neither root, who owns the
// tree, nor the account.
constexpr uid_t kOwner = 54321;

bool Succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool MountNamespacesAllowed() { return Succeeds("unshare --mount --propagation private true"); }
bool CapabilitiesDroppable() { return Succeeds("setpriv --bounding-set=-sys_admin true"); }

uid_t TestUid() {
  const passwd* entry = getpwnam(kTestUser);
  return entry ? entry->pw_uid : 0;
}
gid_t TestGid() {
  const passwd* entry = getpwnam(kTestUser);
  return entry ? entry->pw_gid : 0;
}

// The account as the runner makes it, if it is not there yet.
bool TestUserThere() {
  return TestUid() != 0 || Succeeds(std::string("useradd --system --user-group --create-home --home-dir /var/lib/") +
                                    kTestUser + " --shell /usr/sbin/nologin " + kTestUser);
}

// What /proc says of a process after its name: its state, parent, process
// group, ...; nothing once it is gone.
std::string StatAfterName(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return {};
  const auto close = line.rfind(')');
  return close == std::string::npos ? std::string() : line.substr(close + 2);
}

// A process that has ended, though its parent may not have collected it yet.
bool Ended(pid_t pid) {
  const std::string stat = StatAfterName(pid);
  return stat.empty() || stat[0] == 'Z';
}

pid_t ProcessGroup(pid_t pid) {
  std::istringstream in(StatAfterName(pid));
  char state = 0;
  pid_t parent = 0, group = 0;
  return in >> state >> parent >> group ? group : 0;
}

// The processes of a process group that have not ended.
std::vector<pid_t> LivingIn(pid_t group) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (ProcessGroup(pid) == group && !Ended(pid)) found.push_back(pid);
  }
  return found;
}

// The exit status as a shell gives it: 128 + the signal for one that killed.
int Status(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A source tree with the runner and a build folder of stand-in tests, in a
// folder of mode 0700, which the account may not search. The runner is
// started with a PATH on which no ps is found, as in a container image
// without procps.
class TStandInTree {
 public:
  explicit TStandInTree(const std::string& tests, fs::perms treeMode = fs::perms(0755))
      : tree_(dir_ / "tree"), build_(tree_ + "/build") {
    fs::create_directory(dir_ / "bin");
    std::ofstream(dir_ / "bin/ps") << "#!/bin/sh\necho 'ps: command not found' >&2\nexit 127\n";
    fs::permissions(dir_ / "bin/ps", fs::perms(0755));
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

  // Gives the build folder, or the whole tree with the folder above it
  // opened, to another owner.
  void GiveBuildTo(uid_t uid, gid_t gid) const { GiveTo(build_, uid, gid); }
  void GiveTreeTo(uid_t uid, gid_t gid) const {
    fs::permissions(dir_.Path(), fs::perms(0755));
    GiveTo(tree_, uid, gid);
  }

  // Starts the runner (after the command given, such as a setpriv that drops
  // a capability) with its output kept, as make test does as root.
  pid_t Start(const std::vector<std::string>& before = {}) const {
    std::vector<std::string> words = before;
    words.insert(words.end(), {tree_ + "/tests/run_suite.sh", build_, "1", kTestUser});
    const std::string output = dir_ / "output.txt";
    const char* path = std::getenv("PATH");
    const std::string withoutPs = dir_ / "bin:" + (path ? path : "/usr/bin:/bin");
    const pid_t child = fork();
    if (child == 0) {
      // A shell cannot catch a signal that was ignored when it started.
      for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) signal(sig, SIG_DFL);
      setenv("PATH", withoutPs.c_str(), 1);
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

  // The process ids GameTest's stand-ins say, by name, once all have said
  // them; none when the runner ends first.
  std::map<std::string, pid_t> WaitForStandIns(pid_t runner) const {
    std::map<std::string, pid_t> pids;
    for (const auto& name : kStandIns) {
      while (!(std::ifstream(build_ + "/" + name + ".pid") >> pids[name])) {
        if (waitpid(runner, nullptr, WNOHANG) == runner) return {};
        usleep(10'000);
      }
    }
    return pids;
  }

  std::string Output() const { return dir_.Get("output.txt"); }
  const std::string& Build() const { return build_; }
  bool Marked(const std::string& mark) const { return fs::exists(build_ + "/" + mark); }
  uid_t BuildOwner() const {
    struct stat st{};
    return stat(build_.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
  }
  // What in the build folder, the folder itself too, is or is not an owner's.
  std::vector<std::string> NotOwnedBy(uid_t owner) const { return Paths([&](uid_t uid) { return uid != owner; }); }
  std::vector<std::string> NotRoots() const { return NotOwnedBy(0); }
  std::vector<std::string> OwnedBy(uid_t owner) const { return Paths([&](uid_t uid) { return uid == owner; }); }

 private:
  std::vector<std::string> Paths(const std::function<bool(uid_t)>& taken) const {
    std::vector<std::string> found;
    if (taken(BuildOwner())) found.push_back(build_);
    for (const auto& entry : fs::recursive_directory_iterator(build_)) {
      struct stat st{};
      if (lstat(entry.path().c_str(), &st) == 0 && taken(st.st_uid)) found.push_back(entry.path());
    }
    return found;
  }
  static void GiveTo(const std::string& top, uid_t uid, gid_t gid) {
    lchown(top.c_str(), uid, gid);
    for (const auto& entry : fs::recursive_directory_iterator(top)) lchown(entry.path().c_str(), uid, gid);
  }

  TTempDir dir_;
  std::string tree_;
  std::string build_;
};

using TPaths = std::vector<std::string>;

TEST(RunSuiteAsRoot, WhereTheAccountsPassCannotBeArrangedTheWholeSuiteRunsOnceAsRootSayingWhy) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const struct {
    const char* what;
    std::vector<std::string> before;
    fs::perms treeMode;
  } cases[] = {
      {"root without CAP_SYS_ADMIN, as in a container: no mount namespace, and a folder above the tree closed",
       kWithoutSysAdmin, fs::perms(0755)},
      {"the tree itself closed to the account, as a clone made under umask 077", {}, fs::perms(0700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.before.empty() && !CapabilitiesDroppable()) {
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
    EXPECT_EQ(tree.NotRoots(), TPaths{});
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
  EXPECT_EQ(tree.NotRoots(), TPaths{});

  // A build with no case labelled for root would leave what needs root
  // untried: the root pass fails.
  const TStandInTree unlabelled("add_test(anycase /bin/true)\n");
  EXPECT_NE(unlabelled.Run(), 0) << unlabelled.Output();
  EXPECT_NE(unlabelled.Output().find("as root: FAILED"), std::string::npos) << unlabelled.Output();
}

// After a signal: every stand-in has ended, and nothing of CTest's process
// group runs on. What runs on is ended here.
void ExpectAllEnded(const std::map<std::string, pid_t>& standIns, pid_t group) {
  for (const auto& [name, pid] : standIns) {
    EXPECT_TRUE(Ended(pid)) << "the stand-in " << name << " runs on";
    if (!Ended(pid)) kill(pid, SIGKILL);
  }
  EXPECT_EQ(LivingIn(group), std::vector<pid_t>{});
}

TEST(RunSuiteAsRoot, HupIntQuitOrTermEndsTheAccountsPassWithAllItStartedAndGivesTheBuildFolderBack) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  if (!MountNamespacesAllowed()) GTEST_SKIP() << kNoNamespace;
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    const TStandInTree tree(GameTest());
    tree.GiveBuildTo(kOwner, kOwner);
    const pid_t runner = tree.Start();
    const auto standIns = tree.WaitForStandIns(runner);
    ASSERT_FALSE(standIns.empty()) << tree.Output();
    EXPECT_EQ(tree.BuildOwner(), TestUid());
    const pid_t group = ProcessGroup(standIns.at("ctest"));
    ASSERT_EQ(kill(runner, sig), 0);
    EXPECT_EQ(Status(runner), 128 + sig) << tree.Output();
    ExpectAllEnded(standIns, group);
    EXPECT_EQ(tree.NotOwnedBy(kOwner), TPaths{});
  }
}

TEST(RunSuiteAsRoot, ASignalEndsWhatTheRootPassTheRunAsRootAloneOrARunByAnOrdinaryUserStarted) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  enum class TRunner { Root, RootWithoutSysAdmin, TheAccount };
  const struct {
    const char* what;
    TRunner runner;
    int sig;
  } cases[] = {
      {"the pass as root, after the account's", TRunner::Root, SIGTERM},
      {"the whole suite as root, where the account's pass cannot be had", TRunner::RootWithoutSysAdmin, SIGTERM},
      {"the whole suite as root, its terminal closed", TRunner::RootWithoutSysAdmin, SIGHUP},
      {"the runner run by an ordinary user, its terminal closed", TRunner::TheAccount, SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + strsignal(c.sig));
    if (c.runner == TRunner::Root && !MountNamespacesAllowed()) {
      std::printf("not tried: %s (%s)\n", c.what, kNoNamespace);
      continue;
    }
    if (c.runner == TRunner::RootWithoutSysAdmin && !CapabilitiesDroppable()) {
      std::printf("not tried: %s (no capability can be dropped here)\n", c.what);
      continue;
    }
    if (c.runner == TRunner::TheAccount && !TestUserThere()) {
      std::printf("not tried: %s (the account %s cannot be made here)\n", c.what, kTestUser);
      continue;
    }
    // The stand-ins start only as root in the runs by root: in the pass as
    // root, where there is one.
    const TStandInTree tree(GameTest({.rootOnly = c.runner != TRunner::TheAccount}));
    std::vector<std::string> before;
    uid_t owner = 0;
    if (c.runner == TRunner::RootWithoutSysAdmin) before = kWithoutSysAdmin;
    if (c.runner == TRunner::TheAccount) {
      owner = TestUid();
      tree.GiveTreeTo(owner, TestGid());
      before = {"setpriv", "--reuid=" + std::to_string(owner), "--regid=" + std::to_string(TestGid()),
                "--init-groups", "--"};
    }
    const pid_t runner = tree.Start(before);
    const auto standIns = tree.WaitForStandIns(runner);
    ASSERT_FALSE(standIns.empty()) << tree.Output();
    const pid_t group = ProcessGroup(standIns.at("ctest"));
    ASSERT_EQ(kill(runner, c.sig), 0);
    EXPECT_EQ(Status(runner), 128 + c.sig) << tree.Output();
    ExpectAllEnded(standIns, group);
    EXPECT_EQ(tree.NotOwnedBy(owner), TPaths{});
  }
}

// Without ps (none on the runner's PATH), a game that lets TERM pass, in a
// session of its own and left to init, is still found and killed once the
// grace is over, whichever pass runs it.
TEST(RunSuiteAsRoot, WithoutPsWhatOutlivesTheTermIsKilledAfterTheGrace) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const TStandInTree tree(GameTest({.stubborn = true}));
  const pid_t runner = tree.Start();
  const auto standIns = tree.WaitForStandIns(runner);
  ASSERT_FALSE(standIns.empty()) << tree.Output();
  const pid_t group = ProcessGroup(standIns.at("ctest"));
  ASSERT_EQ(kill(runner, SIGTERM), 0);
  EXPECT_EQ(Status(runner), 128 + SIGTERM) << tree.Output();
  ExpectAllEnded(standIns, group);
  EXPECT_EQ(tree.NotRoots(), TPaths{});
}

// A game a test leaves running, in a session of its own (its output
// elsewhere, so that CTest need not wait on it), ends with the pass that
// started it, before the build folder goes back.
TEST(RunSuiteAsRoot, WhatATestLeavesRunningEndsWithItsPass) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  const TStandInTree tree(std::string(kMarkingTests) +
                          "add_test(leaves /bin/sh -c [=[\n"
                          "setsid -f sh -c 'echo $$ > game.new && mv game.new game.pid && exec sleep 1000' "
                          ">/dev/null 2>&1\n"
                          "until [ -f game.pid ]; do sleep 0.01; done\n"
                          "]=])\n");
  EXPECT_EQ(tree.Run(), 0) << tree.Output();
  pid_t game = 0;
  ASSERT_TRUE(std::ifstream(tree.Build() + "/game.pid") >> game) << tree.Output();
  EXPECT_TRUE(Ended(game));
  if (!Ended(game)) kill(game, SIGKILL);
  EXPECT_EQ(tree.NotRoots(), TPaths{});
}

// The owner the build folder had is written down before it is lent, so a run
// killed outright leaves it to the next run to give the folder back to.
TEST(RunSuiteAsRoot, ARunAfterOneKilledOutrightGivesTheBuildFolderBackToItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << kNeedsRoot;
  if (!MountNamespacesAllowed()) GTEST_SKIP() << kNoNamespace;
  const TStandInTree tree(GameTest());
  tree.GiveBuildTo(kOwner, kOwner);
  const pid_t runner = tree.Start();
  const auto standIns = tree.WaitForStandIns(runner);
  ASSERT_FALSE(standIns.empty()) << tree.Output();
  const pid_t pass = ProcessGroup(standIns.at("ctest"));
  ASSERT_EQ(kill(runner, SIGKILL), 0);
  ASSERT_EQ(kill(-pass, SIGKILL), 0);
  for (const auto& [name, pid] : standIns) kill(pid, SIGKILL);
  EXPECT_EQ(Status(runner), 128 + SIGKILL);
  ASSERT_EQ(tree.BuildOwner(), TestUid()) << "the account no longer holds the build folder";

  tree.SetTests(kMarkingTests);
  EXPECT_EQ(tree.Run(), 0) << tree.Output();
  // What the pass as root wrote is root's.
  EXPECT_EQ(tree.BuildOwner(), kOwner);
  EXPECT_EQ(tree.OwnedBy(TestUid()), TPaths{});
}


// A stand-in test that leaves a game running in a session of its own, one
// that lets TERM pass, so that the runner ends the pass only when the game
// has gone (killed after the grace, or here). It says the game's process id
// and its own process group, which is the pass's (its CTest's job's); then it
// ends, or with `waits` waits until it is ended.
std::string LingeringGameTest(bool waits) {
  return std::string(
             "add_test(lingers /bin/sh -c [=[\n"
             "setsid -f sh -c 'trap \"\" HUP INT QUIT TERM; echo $$ > game.new && mv game.new game.pid && "
             "exec sleep 1000' >/dev/null 2>&1\n"
             "until [ -f game.pid ]; do sleep 0.01; done\n"
             "sed 's/.*) //' /proc/$$/stat | cut -d ' ' -f 3 > group.new && mv group.new group.pid\n") +
         (waits ? "exec sleep 1000\n" : "") + "]=])\n";
}

// A user namespace of its own, in which the test is an ordinary user (any
// number but 0) that keeps the namespace's capabilities, holding a PID
// namespace of its own with its own /proc: there the number the next process
// is given may be set (ns_last_pid), by anyone, root or not. The runner is
// run by that ordinary user there.
const std::vector<std::string> kOwnPidNamespace = {
    "unshare", "--user", "--map-user=54321", "--map-group=54321", "--keep-caps", "--pid", "--fork", "--mount-proc"};

// Nothing where such a namespace may be had and the next number set in it;
// else what stops it (user namespaces turned off, or closed by a security
// module or a container's filter).
std::string WhyNoOwnPidNamespace() {
  std::string command;
  for (const auto& word : kOwnPidNamespace) command += word + " ";
  command += "sh -c 'echo 1 > /proc/sys/kernel/ns_last_pid' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return "unshare cannot be started";
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) said += buffer;
  const int status = pclose(out);
  if (status == 0) return {};
  while (!said.empty() && said.back() == '\n') said.pop_back();
  const auto lastLine = said.rfind('\n');
  return said.empty() ? "unshare failed (status " + std::to_string(status) + ")"
                      : said.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
}

// The first process of the PID namespace, before the runner: starts the
// runner (its arguments after the first), waits for the numbers the stand-in
// says, sends the runner TERM when the first argument is "signal"; then, as
// soon as the number of the pass's group is free again (its CTest's job has
// been collected and the group has emptied), while the runner is still ending
// the pass, gives that number to a process of a session of its own (a taker:
// a new group with the old number). Once the runner has ended it writes in
// taker.txt, in the build folder, what became of the taker ("running",
// "stopped", "ended with status N") or why there was none, and ends with the
// runner's status. Everything in the namespace ends with it.
constexpr const char* kNumberTaker = R"(
set -u
how=$1
shift
"$@" &
runner=$!
cd "$2" || exit 125
# Sets state and leader to process $1's state and process group; state to
# nothing once it is gone.
look() {
  local line
  state="" leader=""
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 0
  read -r state _ leader _ <<<"${line##*) }"
}
# Whether process $1 runs: it has not ended (a zombie has).
running() {
  look "$1"
  [ -n "$state" ] && [ "$state" != Z ]
}
say() {
  echo "$1" >taker.new && mv taker.new taker.txt
}
until [ -s game.pid ] && [ -s group.pid ]; do
  if ! running "$runner"; then
    say "none: the runner ended before the stand-in said its numbers"
    wait "$runner"
    exit
  fi
  sleep 0.01
done
read -r game <game.pid
read -r group <group.pid
if [ "$how" = signal ]; then kill -TERM "$runner"; fi
# The number cannot be given while any process holds it as its number or its
# group: until then the next process gets another, which is let go.
taker=""
while running "$game"; do
  echo $((group - 1)) >/proc/sys/kernel/ns_last_pid
  setsid sleep 1000 &
  if [ $! = "$group" ]; then
    # It leads a group of its own once setsid has run; until then it is in
    # this shell's.
    while running $! && [ "$leader" != "$group" ]; do sleep 0.01; done
    if [ "$leader" = "$group" ] && running "$game"; then
      taker=$!
      break
    fi
  fi
  kill $!
  wait $!
  sleep 0.01
done
if [ -z "$taker" ]; then
  say "none: the runner killed the game before the number of the pass's group was free"
  wait "$runner"
  exit
fi
# The runner is done with the pass once a look finds none of it running: the
# game, which ran while the taker came to lead its group, ends only now, so
# that look comes after.
kill -KILL "$game"
wait "$runner"
status=$?
if running "$taker"; then
  if [ "$state" = T ]; then say stopped; else say running; fi
else
  wait "$taker"
  say "ended with status $?"
fi
exit "$status"
)";

// Once the pass's CTest has ended and its process group has emptied, the
// group's number may be given to another process, which may lead a group of
// its own (a new shell job, a daemon that calls setsid, another run's CTest):
// the runner, ending the pass after its CTest or on a signal, leaves that
// group alone.
TEST(RunSuite, AGroupGivenTheNumberOfAPassesGroupAfterItsCTestEndedIsLeftRunning) {
  const std::string why = WhyNoOwnPidNamespace();
  if (!why.empty())
    GTEST_SKIP() << "no user namespace holding a PID namespace of its own may be made here (" << why
                 << "), so no process can be given the number of a pass's group";
  const struct {
    const char* what;
    bool signal;  // TERM to the runner during the pass, else the pass ends by itself leaving the game
    int status;   // the runner's
  } cases[] = {
      {"a game left running when the pass's CTest has ended", false, 0},
      {"TERM to the runner during the pass", true, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TStandInTree tree(LingeringGameTest(c.signal));
    std::vector<std::string> before = kOwnPidNamespace;
    before.insert(before.end(), {"bash", "-c", kNumberTaker, "number-taker", c.signal ? "signal" : "after"});
    EXPECT_EQ(tree.Run(before), c.status) << tree.Output();
    std::string taker;
    std::getline(std::ifstream(tree.Build() + "/taker.txt"), taker);
    EXPECT_EQ(taker, "running") << tree.Output();
  }
}

}  // namespace
