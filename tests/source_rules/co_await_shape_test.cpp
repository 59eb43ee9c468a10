// The shape check on planted examples: every unsafe shape is reported with its line, every
// allowed shape passes.
#include "co_await_shape.h"

#include <gtest/gtest.h>

#include <string>

namespace vocalert::source_rules {
namespace {

// One row of the table. `name` becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores, as GoogleTest requires.
struct ShapeCase {
    const char* name;
    const char* code;
    bool unsafe;
};

class CoAwaitShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(CoAwaitShapeTest, ReportsOnlyUnsafeShapes) {
    const ShapeCase& c = GetParam();
    const std::string source = std::string("Task<> f() {\n") + c.code + "\n}\n";
    const auto findings = findUnsafeCoAwaits(source);
    if (c.unsafe) {
        // Stops the test here when nothing was found, since the next lines read the first finding.
        ASSERT_FALSE(findings.empty()) << c.code;
        EXPECT_EQ(findings[0].line, 2) << c.code;
        EXPECT_FALSE(findings[0].reason.empty());
    } else {
        // The message is evaluated only when the check fails, so `findings[0]` is read only when
        // there is one.
        EXPECT_TRUE(findings.empty()) << c.code << ": " << findings[0].reason;
    }
}

// Rows are chosen in near pairs that differ by one token. `AssignInCondition` lacks the type that
// `EventLoop` has. `CaseLabel` and `TernaryElse` both have a `:` before the `co_await`, and only
// the ternary one, kept beside its counterpart among the allowed rows, is expected to be reported.
// `CalledLambda` holds two awaits: the outer operand must span the whole lambda and its call,
// while the inner one is judged as a statement of its own.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoAwaitShapeTest,
    testing::Values(
        // What crashed the list window.
        ShapeCase{"IfCompare", "if (co_await CallForm() == Response::Completed) { x(); }", true},
        ShapeCase{"IfPlain", "if (co_await open()) { x(); }", true},
        ShapeCase{"IfNot", "if (!co_await goOn(QStringLiteral(\"Up\"))) { break; }", true},
        ShapeCase{"IfAnd", "if (!owns(state) && co_await beginWrite(state, implicit) != 0) {}",
                  true},
        ShapeCase{"WhileCompare", "while (co_await next() != 0) {}", true},
        ShapeCase{"ForCondition", "for (; co_await more();) {}", true},
        ShapeCase{"Switch", "switch (co_await ask()) { default: break; }", true},
        ShapeCase{"AssignInCondition", "if (x = co_await f()) {}", true},
        ShapeCase{"Ternary", "r = deleting ? co_await a(thread_) : co_await b(thread_);", true},
        ShapeCase{"Argument", "use(co_await f());", true},
        ShapeCase{"ComparedInInit", "const bool b = co_await f() == 3;", true},
        ShapeCase{"ComparedStatement", "co_await f() && g();", true},
        ShapeCase{"ReturnCompared", "co_return co_await f() == 1;", true},
        ShapeCase{"BracedAwaiter", "co_await MenuClosed{outcome};", true},
        ShapeCase{"QualifiedBracedAwaiter", "co_await detail::Ready{this};", true},
        // Allowed.
        ShapeCase{"NamedAwaiter", "MenuClosed closed{outcome};\nco_await closed;", false},
        ShapeCase{"Statement", "co_await engine_->RebuildPage();", false},
        ShapeCase{"Declaration", "const Response response = co_await CallForm();", false},
        ShapeCase{"Assignment", "code = co_await endWrite(state, code);", false},
        ShapeCase{"Return", "co_return co_await retryWhileLocked(std::move(step), waited);", false},
        ShapeCase{"EventLoop", "while (auto event = co_await window_->accept()) { f(*event); }",
                  false},
        ShapeCase{"AfterIfHead", "if (ready) co_await x.y(1, {2, 3});", false},
        ShapeCase{"Else", "if (a) { b(); } else co_await c();", false},
        ShapeCase{"TemplateCall", "auto v = co_await runtime::ask<int>(w, \"x\");", false},
        ShapeCase{"CalledLambda", "co_await [&]() -> QCoro::Task<> { co_await f(); }();", false},
        ShapeCase{"CaseLabel",
                  "switch (k) { case Kind::A: co_await a(); break; default: co_await b(); }",
                  false},
        ShapeCase{"TernaryElse", "r = ready ? 0 : co_await b();", true},
        ShapeCase{"InComment", "// if (co_await f() == 1)\n/* while (co_await g()) */ x();", false},
        ShapeCase{"InString", "log(\"if (co_await f())\");", false}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(CoAwaitShapeLines, ReportsEachFindingAtItsLine) {
    const auto findings = findUnsafeCoAwaits("Task<> f() {\n"
                                             "    co_await a();\n"
                                             "    if (b &&\n"
                                             "        co_await c()) {\n"
                                             "    }\n"
                                             "    if (co_await d()) {}\n"
                                             "}\n");
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].line, 4);
    EXPECT_EQ(findings[1].line, 6);
}

} // namespace
} // namespace vocalert::source_rules
