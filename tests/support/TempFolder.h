#pragma once
// A fresh folder under /tmp for each test, removed with everything in it
// (also when a test moved `folder` deeper into it).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/night-shooter-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    top = folder;
  }
  void TearDown() override { std::filesystem::remove_all(top); }
  // The whole text of a file in the folder ("" when there is none).
  std::string textOf(const std::string& name) const {
    std::ifstream file(folder / name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void write(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }

  std::filesystem::path folder;

 private:
  std::filesystem::path top;
};
