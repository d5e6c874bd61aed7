#include "services/ColorSlots.h"

#include "services/Conversions.h"
#include "services/IniParamProcs.h"

namespace ColorSlots {

std::array<long, 7> Colors = Defaults;

std::string Key(int slot) {
    return "Color_" + std::to_string(slot);
}

long Read(int slot) {
    const auto fallback = std::to_string(Defaults[static_cast<std::size_t>(slot)]);
    return Conversions::ToInteger(IniParamProcs::ReadSetting("Options", Key(slot), fallback));
}

}  // namespace ColorSlots
