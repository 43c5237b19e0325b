#include "core/tables/expression.h"

#include "core/tables/number_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <typeinfo>

namespace {

// Results are compared as the evaluator's own 18-digit text.
std::string Evaluated(const std::string& text, char separator = '.')
{
    return FormatGeneral(EvaluateExpression(text, separator), 18, separator);
}

struct ValueCase {
    const char* text;
    const char* expected;
};

TEST(EvaluateExpression, Values)
{
    const ValueCase cases[] = {
        // Blanks, groups and operator levels.
        {"1 2", "12"},
        {" 2\t* 3 ", "6"},
        {"((2))", "2"},
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {"10/4", "2.5"},
        {"1/3", "0.333333333333333333"},
        {"1/3*3", "0.999999999999999999"},
        {"1+1=2", "1"},
        {"2=3", "0"},
        // Powers reduce from the left, and a leading minus belongs to its operand.
        {"2^3^2", "64"},
        {"-2^2", "4"},
        {"2^-1", "0.5"},
        {"(0-1)^2", "1"},
        {"2^0.5", "1.41421356237309505"},
        {"0^0", "1"},
        {"0^2.5", "0"},
        {"1^2147483647", "1"},
        {"(0-1)^2147483647", "-1"},
        {"2^-2147483647", "0"},
        {"0.5^17000", "0"},
        // Signs and subtraction.
        {"3--5", "8"},
        {"--5", "5"},
        {"---5", "-5"},
        {"2*-3", "-6"},
        {"2^(0-1)", "0.5"},
        {"3-(0-2)", "5"},
        {"0-sin(1)", "-0.841470984807896507"},
        {"sin(-1)", "-0.841470984807896507"},
        {"sin-1", "-0.841470984807896507"},
        {"abs(-5)", "5"},
        // Numbers.
        {"1e-5", "1E-5"},
        {"5e3", "5000"},
        {"5e+3", "5000"},
        {"5E+3", "5000"},
        {"2-5e+3", "-4998"},
        {"5e", "5"},
        {"5e-", "5"},
        {"5e+", "5"},
        {".5", "0.5"},
        {"1e20*1e20", "1E40"},
        {"sin(1e-5)*1e5", "0.999999999983333333"},
        // Constants.
        {"pi", "3.14159265358979324"},
        {"PI", "3.14159265358979324"},
        {"Pi", "3.14159265358979324"},
        {"-pi", "-3.14159265358979324"},
        {"E", "2.71828182845904524"},
        {"-e", "-2.71828182845904524"},
        {"e+1", "3.71828182845904524"},
        {"1-e", "-1.71828182845904524"},
        {"pi-1", "2.14159265358979324"},
        // Functions, nested without parentheses; sinh is not sin of h.
        {"sin1", "0.841470984807896507"},
        {"sinsin1", "0.745624141665557889"},
        {"sinh1", "1.17520119364380146"},
        {"cosec(1)", "1.18839510577812122"},
        {"csc(1)", "1.18839510577812122"},
        {"1/sin(1)", "1.18839510577812122"},
        {"sec(0)", "1"},
        {"cos0", "1"},
        {"tan0", "0"},
        {"arctan(1)*4", "3.14159265358979324"},
        {"arcsin1*2", "3.14159265358979324"},
        {"arccos(0-1)", "3.14159265358979324"},
        {"arctanh0", "0"},
        {"arctanh1", "1.1E4932"},
        {"arctanh(0-2)", "-1.1E4932"},
        {"arccosh(0.5)", "0"},
        {"arcsinh0", "0"},
        {"tanh0", "0"},
        {"cosh0", "1"},
        {"ln(e)", "1"},
        {"log(1000)", "3"},
        {"sqrt(16)", "4"},
        {"int(-2.7)", "-2"},
        {"frac(-2.75)", "-0.75"},
        {"round(2.5)", "2"},
        {"round(3.5)", "4"},
        {"round(-2.5)", "-2"},
        {"ceil(1.2)", "2"},
        {"ceil(-1.5)", "-1"},
        {"floor(-1.2)", "-2"},
        {"ceil(1e10+0.5)", "10000000001"},
        {"floor(0-3e9)", "-3000000000"},
        // Factorials keep the sign and nest.
        {"3!", "6"},
        {"-3!", "-6"},
        {"0!", "1"},
        {"3!!", "720"},
        {"sin3!", "-0.279415498198925873"},
        // Hexadecimal numbers are 32-bit signed.
        {"$ff", "255"},
        {"$FF", "255"},
        {"$ffffffff", "-1"},
        {"$7fffffff", "2147483647"},
        {"$000000001", "1"},
        {"$1e+1", "31"},
        // Whole-number remainder, with the sign of the dividend.
        {"7%3", "1"},
        {"-7%3", "-1"},
        {"7.9%3.2", "1"},
        {"-9223372036854775808%-1", "0"},
        {"-9223372036854775808%10", "-8"},
        {"9223372036854775807%10", "7"},
        // Logic: "|" looks at its right operand only when the left one is 0.
        {"1|x", "1"},
        {"0|2", "1"},
        {"0|0", "0"},
        {"2&3", "1"},
        {"2&0", "0"},
        {"0&5", "0"},
    };
    for (const ValueCase& c : cases) {
        try {
            EXPECT_EQ(Evaluated(c.text), c.expected) << c.text;
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.text << ": " << error.what();
        }
    }
}

TEST(EvaluateExpression, LargestFactorialIsFinite)
{
    EXPECT_GT(EvaluateExpression("1754!"), 1.9e4930L);
    EXPECT_LT(EvaluateExpression("1754!"), 2.0e4930L);
}

struct ErrorCase {
    const char* text;
    const char* reason;
};

TEST(EvaluateExpression, EntryErrors)
{
    const ErrorCase cases[] = {
        {"", "entry cannot be blank"},
        {"()", "entry cannot be blank"},
        {"2*( )", "entry cannot be blank"},
        {"   ", "invalid expression"},
        {"1+", "invalid expression"},
        // A group written straight after a number or another group.
        {"2(3)", "invalid expression"},
        {"(2)(3)", "invalid expression"},
        {"1+(2)(3)", "invalid expression"},
        {"sin(1)(2)", "invalid expression"},
        {"2.(5)", "invalid expression"},
        {"5e(3)", "invalid expression"},
        {"5e-(3)", "invalid expression"},
        {"$ff(1)", "invalid expression"},
        {"1)", "() (parentheses) do not match"},
        {"(1))", "() (parentheses) do not match"},
        {"(1", "invalid character(s) in expression"},
        {"(1/0", "invalid character(s) in expression"},
        {"+5", "invalid character(s) in expression"},
        {"1++2", "invalid character(s) in expression"},
        {"2*sin(-1)", "invalid character(s) in expression"},
        {"-sin(1)", "invalid character(s) in expression"},
        {"sin", "invalid character(s) in expression"},
        {"e-1", "invalid character(s) in expression"},
        {"e(2)", "invalid character(s) in expression"},
        {"0|x", "invalid character(s) in expression"},
        {"0&x", "invalid character(s) in expression"},
        {"1+(2*x)", "invalid character(s) in expression"},
        {"abc", "invalid character(s) in expression"},
        {"inf", "invalid character(s) in expression"},
        {"nan", "invalid character(s) in expression"},
        {"1,5", "invalid character(s) in expression"},
        {"1e5000", "invalid character(s) in expression"},
        {"2.5!", "! (factoral) applicable to integers only"},
        {"(1/2)!", "! (factoral) applicable to integers only"},
        {"$", "invalid use of $ (hex function)"},
        {"$fffffffff", "invalid use of $ (hex function)"},
        {"$fg", "invalid use of $ (hex function)"},
        {"$-1", "invalid use of $ (hex function)"},
        {"$1.5", "invalid use of $ (hex function)"},
    };
    for (const ErrorCase& c : cases) {
        try {
            EvaluateExpression(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const EAssignError& error) {
            EXPECT_EQ(error.what(), std::string("Entry could not be evaluated:\r") + c.reason)
                << c.text;
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.text << ": " << error.what();
        }
    }
}

struct FaultCase {
    const char* text;
    const std::type_info& type;
    const char* message;
};

TEST(EvaluateExpression, ArithmeticFaults)
{
    const char* const zeroDivide = "Floating point division by zero";
    const char* const invalid = "Invalid floating point operation";
    const char* const overflow = "Floating point overflow";
    const FaultCase cases[] = {
        {"1/0", typeid(EZeroDivide), zeroDivide},
        {"cotan0", typeid(EZeroDivide), zeroDivide},
        {"csc0", typeid(EZeroDivide), zeroDivide},
        {"cosec0", typeid(EZeroDivide), zeroDivide},
        {"ln0", typeid(EZeroDivide), zeroDivide},
        {"log0", typeid(EZeroDivide), zeroDivide},
        {"0^-1", typeid(EZeroDivide), zeroDivide},
        // Operators of a higher level go first, even past an invalid operand.
        {"x+1/0", typeid(EZeroDivide), zeroDivide},
        {"0/0", typeid(EInvalidOp), invalid},
        {"sqrt(0-1)", typeid(EInvalidOp), invalid},
        {"ln(0-1)", typeid(EInvalidOp), invalid},
        {"log(0-1)", typeid(EInvalidOp), invalid},
        {"arcsin2", typeid(EInvalidOp), invalid},
        {"arccos(0-2)", typeid(EInvalidOp), invalid},
        {"(0-8)^(1/3)", typeid(EInvalidOp), invalid},
        {"round1e19", typeid(EInvalidOp), invalid},
        {"ceil1e19", typeid(EInvalidOp), invalid},
        {"floor(0-1e19)", typeid(EInvalidOp), invalid},
        {"1e19%2", typeid(EInvalidOp), invalid},
        {"9223372036854775808%10", typeid(EInvalidOp), invalid},
        {"1755!", typeid(EOverflow), overflow},
        {"-1755!", typeid(EOverflow), overflow},
        {"1e4000*1e4000", typeid(EOverflow), overflow},
        {"10^4933", typeid(EOverflow), overflow},
        {"2^2147483647", typeid(EOverflow), overflow},
        {"0.5^-20000", typeid(EOverflow), overflow},
        {"2^1e10", typeid(EOverflow), overflow},
        {"cosh20000", typeid(EOverflow), overflow},
        {"5%0.5", typeid(EDivByZero), "Division by zero"},
        {"5%0", typeid(EDivByZero), "Division by zero"},
    };
    for (const FaultCase& c : cases) {
        try {
            EvaluateExpression(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const EArithmeticError& error) {
            EXPECT_EQ(typeid(error), c.type) << c.text;
            EXPECT_STREQ(error.what(), c.message) << c.text;
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.text << ": " << error.what();
        }
    }
}

TEST(EvaluateExpression, HugeWholeExponentsAnswerAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EvaluateExpression("1^2147483647"), 1.0L);
    EXPECT_EQ(EvaluateExpression("1^-2147483647"), 1.0L);
    EXPECT_THROW(EvaluateExpression("2^2147483647"), EOverflow);
    EXPECT_THROW(EvaluateExpression("1.00001^2147483647"), EOverflow);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1000);
}

std::string Repeated(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

// Each function name and factorial nests one level; an absurd chain must not exhaust the stack.
TEST(EvaluateExpression, AbsurdlyDeepChainsAreEntryErrors)
{
    const std::string tooDeep[] = {
        Repeated("sin", 100000) + "1",
        "3" + Repeated("!", 100000),
        Repeated("abs", 50000) + "1" + Repeated("!", 50000),
        "1+" + Repeated("sqrt", 30000) + "4",
    };
    for (const std::string& text : tooDeep) {
        try {
            EvaluateExpression(text);
            ADD_FAILURE() << text.substr(0, 20) << "... was accepted";
        } catch (const EAssignError& error) {
            EXPECT_STREQ(error.what(), "Entry could not be evaluated:\rinvalid expression")
                << text.substr(0, 20);
        }
    }

    // Long chains that are still sensible entries keep their value.
    EXPECT_EQ(Evaluated(Repeated("abs", 500) + "2"), "2");
    EXPECT_EQ(Evaluated("1" + Repeated("!", 500)), "1");
    EXPECT_EQ(Evaluated(Repeated("ABS", 300) + "PI"), "3.14159265358979324");
}

TEST(EvaluateExpression, UsesTheGivenSeparator)
{
    const ValueCase cases[] = {
        {"1,5*2", "3"},
        {"1/4", "0,25"},
        {"(1/4)*2", "0,5"},
        {"1/3*3", "0,999999999999999999"},
        {"(1/3)^(0-2)", "9,00000000000000002"},
        {"1,5e+1", "15"},
        {",5", "0,5"},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(Evaluated(c.text, ','), c.expected) << c.text;

    EXPECT_THROW(EvaluateExpression("1.5", ','), EAssignError);
    EXPECT_THROW(EvaluateExpression("2,(5)", ','), EAssignError);
}

}  // namespace
