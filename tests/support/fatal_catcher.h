// Fatal errors in tests: instead of ending the test program, a fatal error
// throws FatalErrorThrown with its code and composed text, so a test can check
// that bad input ends in the right error without forking.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

struct FatalErrorThrown {
    int32_t code;
    std::string text;
};

// Installs the throwing hook (idempotent).
void CatchFatalErrors();

// Runs statement and expects it to end in fatal error `code`; the text is kept in
// `text_out` (a std::string) for further checks.
#define EXPECT_FATAL_TEXT(statement, expected_code, text_out)                            \
    do {                                                                                 \
        CatchFatalErrors();                                                              \
        bool raised_ = false;                                                            \
        try {                                                                            \
            statement;                                                                   \
        } catch (const FatalErrorThrown& error_) {                                       \
            raised_ = true;                                                              \
            EXPECT_EQ(error_.code, (expected_code)) << error_.text;                      \
            text_out = error_.text;                                                      \
        }                                                                                \
        EXPECT_TRUE(raised_) << "expected fatal error " << (expected_code);              \
    } while (0)

#define EXPECT_FATAL(statement, expected_code)                 \
    do {                                                       \
        std::string ignored_text_;                             \
        EXPECT_FATAL_TEXT(statement, expected_code, ignored_text_); \
    } while (0)
