// Gives options to an idle engine the way one INI file or one command line would.
#pragma once

#include <initializer_list>

#include "options/ini_reader.h"
#include "options/option_table.h"
#include "options/receive_options.h"
#include "support/harness.h"

namespace corvel::test {

struct OptionsTest : EngineTest {
    static void give(std::initializer_list<std::string> lines, decltype(Parse_Argument)* parse = Parse_Option_Word) {
        KYTMSObject object = KYTMSObject_New(options_class);
        for (const std::string& line : lines) EXPECT_EQ(parse(line, object), KYTMSResult::Ok) << line;
        EXPECT_EQ(Receive_RenderOptions(object), KYTMSResult::Ok);
    }

    static KYTMSResult outcome_of(const std::string& line) {
        KYTMSObject object = KYTMSObject_New(options_class);
        return Parse_Option_Word(line, object);
    }
};

}  // namespace corvel::test
