/*
 * Tells how many bytes the record of a configuration type takes, from a fixed list of pairs. The
 * answer may also be one of the markers kUnsupported, kAnySize or kUnknown, so a caller has to
 * sort those out before using it as a length.
 */
#include "configtypes.h"

#include "kestrinclient.h"

#include <QHash>

namespace KestrinSim::ConfigTypes {

namespace {

// The size is a byte count or one of the markers.
struct TypeSize {
    int type;
    int size;
};

// The numbers have gaps, as between 76 and 93, so a type is found by its number and not by its
// position. Sizes must match the record structures: remoteChannelDefaults(), for one, fills
// nothing when the size it gets differs from its structure's.
constexpr TypeSize kSizes[] = {
    {0, 229},
    {1, 1076},
    {2, 3024},
    {3, 264},
    {4, 84},
    {5, 716},
    {6, 716},
    {7, 472},
    {8, 2048},
    {9, 44},
    {10, 2048},
    {11, 212},
    {12, 3024},
    {13, 516},
    {14, kUnsupported},
    {15, kUnsupported},
    {16, 216},
    {17, 1720},
    {18, 472},
    {19, 208},
    {20, 16},
    {21, 452},
    {22, 4484},
    {23, 1380},
    {24, 232},
    {25, 4},
    {26, 56},
    {27, 140},
    {28, 228},
    {29, 140},
    {30, 2104},
    {31, 144},
    {32, 9064},
    {33, 212},
    {34, 168},
    {35, 392},
    {36, 5608},
    {37, 1372},
    {38, 1356},
    {39, 8812},
    {40, 14},
    {41, 3917164},
    {42, 1413520},
    {43, 3917164},
    {44, 17172},
    {45, 90872},
    {46, 12868},
    {47, 88224},
    {48, 2588},
    {49, 2584},
    {50, 166952},
    {51, 528},
    {52, kUnsupported},
    {53, kUnsupported},
    {54, 721972},
    {55, 6536},
    {56, 6468},
    {57, 6568},
    {58, 6500},
    {59, 96},
    {60, 6536},
    {61, 6468},
    {62, 721972},
    {63, 1239336},
    {64, 216},
    {65, 143364},
    {66, 220},
    {67, 3308},
    {68, 3084},
    {69, 65604},
    {70, 13696},
    {71, 4696},
    {72, 2740},
    {73, 2592},
    {74, 2600},
    {75, 4016},
    {76, 14180},
    {93, kUnsupported},
    {164, kUnsupported},
    {188, 84},
    {252, 591112},
    {256, kUnsupported},
    {257, kUnsupported},
    {302, 164628},
    {303, kUnsupported},
    {308, 516},
    {309, 168},
    {325, kUnsupported},
    {326, kUnsupported},
    {327, kUnsupported},
    {340, 2},
    {341, kUnsupported},
    {342, kUnsupported},
    {343, 528},
    {344, 2632},
    {345, 9216},
    {346, kAnySize},
    {347, 472},
    {348, kAnySize},
    {349, 10},
    {350, 65604},
    {351, 80},
    {352, 80},
    {353, 65604},
    {354, 65604},
    {355, int(sizeof(DeviceJsonConfigRequest))},
    {500, 88224},
    {501, 88224},
    {502, 88224},
    {503, 88224},
    {504, 2564},
    {505, 2564},
    {506, 2564},
    {507, 2564},
};

} // namespace

int recordSize(int type)
{
    // Built once, on the first call, and const afterwards, so later calls only read it.
    static const QHash<int, int> sizes = [] {
        QHash<int, int> h;
        for (const TypeSize &t : kSizes)
            h.insert(t.type, t.size);
        return h;
    }();
    // Type 77 is not listed and gives kUnknown, while type 14 is listed and gives kUnsupported.
    return sizes.value(type, kUnknown);
}

} // namespace KestrinSim::ConfigTypes
