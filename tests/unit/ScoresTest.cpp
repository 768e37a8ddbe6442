// The best scores: the board's text, and the keeper's file in a temporary
// folder (written atomically, a bad file moved aside, an unwritable folder
// survived, two games at once both kept).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "player/PlayerFiles.h"
#include "player/ScoreBoard.h"
#include "player/ScoreKeeper.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Keeps only the points, in board order, so the comparisons ignore the dates.
std::vector<std::int32_t> pointsOf(const ScoreBoard& board) {
  std::vector<std::int32_t> points;
  for (const ScoreBoard::Entry& entry : board.entries()) points.push_back(entry.points);
  return points;
}

class ScoreFolder : public TempFolder {
 protected:
  // Reads scores.txt from the fixture's folder, so a test that uses a subfolder reassigns folder
  // first.
  std::string fileText() const { return textOf("scores.txt"); }
};

}  // namespace

TEST(ScoreBoardText, KeepsTheTenBestInOrderAndReadsBackWhatItWrites) {
  ScoreBoard board;
  // There are twelve adds, and the two lowest (5 and 0) fall off, leaving ten in descending order.
  for (std::int32_t points : {50, 300, 100, 300, 0, 700, 20, 10, 90, 80, 60, 5}) board.add(points, "2026-12-10 15:30");
  EXPECT_EQ(pointsOf(board), (std::vector<std::int32_t>{700, 300, 300, 100, 90, 80, 60, 50, 20, 10}));
  EXPECT_EQ(board.add(5, "2026-12-10 15:31"), std::nullopt) << "not among the ten";
  // The new 300 ranks below the two earlier 300s, at index 3, and pushes 10 off the board.
  EXPECT_EQ(board.add(300, "2026-12-10 15:32"), 3u) << "below the scores as high";
  // format and parse must round-trip the dates too, which is why entry 3's time is checked.
  const ScoreBoard again = ScoreBoard::parse(board.format());
  EXPECT_EQ(pointsOf(again), pointsOf(board));
  EXPECT_EQ(again.entries()[3].when, "2026-12-10 15:32");
}

TEST(ScoreBoardText, RefusesAnyOtherLineNamingIt) {
  const struct { const char* text; const char* message; } cases[] = {
      {"# heading\n\n100 2026-12-10 15:30\nlots 2026-12-10 15:30\n", "line 4: not a score"},
      {"100\n", "line 1: no date and time"},
      {"100 yesterday\n", "line 1: no date and time"},
      {"99999999999 2026-12-10 15:30\n", "line 1: not a score"},
      {"\x01\x02\x03\n", "line 1: not a score"},
  };
  // The first case shows that a comment and a blank line are skipped but still counted, so the bad
  // line is 4. 99999999999 does not fit in int32 and is refused as not a score.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ScoreBoard::parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& refused) {
      EXPECT_STREQ(refused.what(), c.message);
    }
  }
}

TEST_F(ScoreFolder, KeepsEachGameAndTellsANewBest) {
  std::ostringstream errors;
  // None of these three folders exists yet, and the keeper must create them when it first writes.
  ScoreKeeper keeper(folder / "made" / "on" / "demand", errors);
  folder = folder / "made" / "on" / "demand";
  const ScoreKeeper::Result first = keeper.record(120);
  EXPECT_EQ(first.best, 120);
  EXPECT_TRUE(first.newBest);
  const ScoreKeeper::Result second = keeper.record(80);
  EXPECT_EQ(second.best, 120);
  EXPECT_FALSE(second.newBest);
  EXPECT_TRUE(keeper.record(121).newBest);
  EXPECT_EQ(pointsOf(ScoreBoard::parse(fileText())), (std::vector<std::int32_t>{121, 120, 80}));
  EXPECT_TRUE(errors.str().empty()) << errors.str();
  // No name containing '.tmp-' may remain, which shows each write's temporary file was renamed or
  // removed.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "a temporary file was left";
  }
}

TEST_F(ScoreFolder, AFileThatCannotBeParsedIsMovedAsideAndANewOneStarts) {
  // Damaged twice within a second or so: the second file moved aside must
  // not replace the first.
  const std::string damaged[] = {"100 2026-12-10 15:30\nnot a score at all\n", "garbage\n"};
  std::ostringstream errors;
  ScoreKeeper keeper(folder, errors);
  for (const std::string& text : damaged) {
    std::ofstream(folder / "scores.txt") << text;
    // The first damaged text has a good line before the bad one, yet the new board holds only 40,
    // so the whole file was set aside.
    EXPECT_EQ(keeper.record(40).best, 40);
    EXPECT_EQ(pointsOf(ScoreBoard::parse(fileText())), std::vector<std::int32_t>{40});
  }
  std::set<std::string> kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("scores.txt.bad-", 0) != 0) continue;
    std::ifstream aside(entry.path());
    // Both damaged texts must be found among the moved files, so the second move did not overwrite
    // the first. Each moved path must also appear in errors.
    kept.insert(std::string(std::istreambuf_iterator<char>(aside), {}));
    EXPECT_NE(errors.str().find(entry.path().string()), std::string::npos) << errors.str();
  }
  EXPECT_EQ(kept, (std::set<std::string>{damaged[0], damaged[1]}));
  const std::string said = errors.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2);
}

TEST_F(ScoreFolder, AFolderThatCannotBeMadeCostsOneLineAndPlayGoesOn) {
  // A plain file where a folder is needed makes creating the score folder fail.
  std::ofstream(folder / "a-file") << "in the way";
  std::ostringstream errors;
  ScoreKeeper keeper(folder / "a-file" / "night-shooter", errors);
  EXPECT_EQ(keeper.record(30).best, 30);
  EXPECT_NO_THROW(keeper.record(20));
  const std::string said = errors.str();
  // The failure is reported once, not once per record call.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("SCORES: ", 0), 0u) << said;
}

// Two games ending at the same moments, in two processes: every score of
// both is weighed, and the file holds the ten best of them all.
TEST_F(ScoreFolder, TwoGamesAtOnceBothKeepTheirScores) {
  std::vector<pid_t> games;
  for (const int game : {0, 1}) {
    // Each child process runs its own keeper on the same folder. _exit ends the child without
    // running the test framework's exit handlers.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::ostringstream errors;
      ScoreKeeper keeper(folder, errors);
      // Game 0 records the even scores 1000 to 1058 and game 1 the odd scores 1001 to 1059. The
      // ten best, 1050 to 1059, mix both games, so each process had to read what the other wrote.
      for (int i = 0; i < 30; ++i) keeper.record(1000 + 2 * i + game);
      _exit(errors.str().empty() ? 0 : 1);
    }
    games.push_back(pid);
  }
  for (const pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child exits with status 1 if anything reached its errors stream.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(pointsOf(ScoreBoard::parse(fileText())),
            (std::vector<std::int32_t>{1059, 1058, 1057, 1056, 1055, 1054, 1053, 1052, 1051, 1050}));
}
