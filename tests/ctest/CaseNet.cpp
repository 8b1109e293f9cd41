// The main of every Windows test program: GoogleTest's, with a net under each case. A program runs
// its cases in one process (OneProcess.cmake), so CTest's own timeout covers the whole program; here
// each case keeps the bound that CTest gave a case run alone, and a case that outlives it ends the
// program with a line that names it, which that case's CTest test then shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

class CaseNet : public testing::EmptyTestEventListener {
public:
    explicit CaseNet(std::chrono::seconds bound) : bound_(bound) {}

    void OnTestProgramStart(const testing::UnitTest&) override {
        watcher_ = std::thread([this] { Watch(); });
    }
    void OnTestStart(const testing::TestInfo& info) override {
        const std::lock_guard lock(mutex_);
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        deadline_ = std::chrono::steady_clock::now() + bound_;
        running_ = true;
        changed_.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        const std::lock_guard lock(mutex_);
        running_ = false;
        changed_.notify_all();
    }
    // Stopped before RUN_ALL_TESTS returns, not at exit, where joining a thread is not safe.
    void OnTestProgramEnd(const testing::UnitTest&) override {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        if (watcher_.joinable())
            watcher_.join();
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!running_) {
                changed_.wait(lock);
                continue;
            }
            changed_.wait_until(lock, deadline_);
            if (running_ && !stopping_ && std::chrono::steady_clock::now() >= deadline_) {
                std::printf(
                    "[ TIMEOUT  ] %s is still running after %lld s, the bound of one case: the program "
                    "ends here\n",
                    name_.c_str(), static_cast<long long>(bound_.count()));
                std::fflush(stdout);
                TerminateProcess(GetCurrentProcess(), 124);
            }
        }
    }

    const std::chrono::seconds bound_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string name_;
    std::chrono::steady_clock::time_point deadline_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread watcher_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest owns its listeners.
    testing::UnitTest::GetInstance()->listeners().Append(
        std::make_unique<CaseNet>(std::chrono::seconds(ZT_CASE_NET_SECONDS)).release());
    return RUN_ALL_TESTS();
}
