#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"

// Each test gets a data directory of its own below the program's, and a store opened from it.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("GLOAMWICK_DATA_DIR");
        ASSERT_NE(base, nullptr);
        m_Base = base;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_Dir = m_Base / name;
        std::filesystem::remove_all(m_Dir);
        UseDir(m_Dir);
    }

    void TearDown() override {
        eng::Settings::Close();
        ::setenv("GLOAMWICK_DATA_DIR", m_Base.c_str(), 1);
    }

    void UseDir(const std::filesystem::path& dir) {
        ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
        eng::Settings::Reopen();
    }

    std::filesystem::path StoreFile() const { return m_Dir / "settings.sqlite3"; }

    // Closes the store and takes its file away, so that a test can put its own in place.
    void RemoveStore() {
        eng::Settings::Close();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path p = StoreFile();
            p += suffix;
            std::filesystem::remove(p);
        }
    }

    // Files beside the store whose names start with settings.sqlite3.damaged-.
    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(m_Dir))
            if (e.path().filename().string().starts_with("settings.sqlite3.damaged-"))
                out.push_back(e.path());
        return out;
    }

    static std::string ReadBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path m_Base;
    std::filesystem::path m_Dir;
};
