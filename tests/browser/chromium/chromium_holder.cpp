// A program that holds a browser for the launch tests: starts it, prints its process id and
// profile folder, then keeps talking to it until it ends. With --handle-signals it installs
// the termination handlers and exits with 128 + the signal, after cleaning up.
#include "browser/chromium/chromium_browser.h"
#include "browser/chromium/chromium_error.h"
#include "browser/chromium/termination_signals.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    const bool bHandleSignals = argc > 1 && std::strcmp(argv[1], "--handle-signals") == 0;
    if (bHandleSignals) {
        NavmarkChromium::InstallTerminationHandlers();
    }
    try {
        NavmarkChromium::ChromiumBrowser browser;
        std::cout << browser.ProcessId() << " " << browser.ProfileFolder().string() << std::endl;
        // Bounded: a holder that nobody stops ends by itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            browser.Evaluate("1");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } catch (const NavmarkChromium::ChromiumError& error) {
        std::cerr << "chromium_holder: " << error.what() << "\n";
    }
    if (const int nSignal = NavmarkChromium::TerminationSignal(); nSignal != 0) {
        return 128 + nSignal;
    }
    return 1;
}
