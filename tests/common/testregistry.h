// Test classes register themselves here so that one executable per folder can
// run them all, or one of them by name (CTest runs each class separately).
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ZorvikTest {

using Factory = std::function<std::unique_ptr<QObject>()>;

inline std::map<std::string, Factory> &registry()
{
    static std::map<std::string, Factory> r;
    return r;
}

struct Registrar {
    Registrar(const char *name, Factory f) { registry().emplace(name, std::move(f)); }
};

} // namespace ZorvikTest

// Put after the class definition, at the start of a line, in the test's .cpp:
//   ZORVIK_TEST(tst_CMainIni)
// A test source keeps its code in a namespace of its own, named after the file
// (tst_cmainini_cpp), with the .moc include outside it: sources compiled in one
// group then never see each other's helpers.
#define ZORVIK_TEST(Class)                                                          \
    static ZorvikTest::Registrar zorvikRegistrar_##Class(                           \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });
