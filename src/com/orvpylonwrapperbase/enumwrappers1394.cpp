// The translation tables of the IEEE 1394 camera family's mapped and converted enumerations.
#include "com/orvpylonwrapperbase/enumwrappers1394.h"

namespace Orvane::Parameters::Ieee1394 {
namespace {

constexpr AcquisitionMode::Table::Row kAcquisitionModeRows[] = {
    {AcquisitionMode_SingleFrame, Sdk::AcquisitionMode_SingleFrame},
    {AcquisitionMode_MultiFrame, Refused(L"AcquisitionMode_MultiFrame")},
    {AcquisitionMode_Continuous, Sdk::AcquisitionMode_Continuous},
};

constexpr ExposureMode::Table::Row kExposureModeRows[] = {
    {ExposureMode_Off, Refused()},
    {ExposureMode_Timed, Sdk::ExposureMode_Timed},
    {ExposureMode_TriggerWidth, Sdk::ExposureMode_TriggerWidth},
    {ExposureMode_TriggerControlled, Refused()},
};

constexpr PixelFormat::Table::Row kPixelFormatRows[] = {
    {PixelFormat_Mono8, Sdk::PixelFormat_Mono8},
    {PixelFormat_YUV422Packed, Sdk::PixelFormat_YUV422Packed},
};

constexpr BalanceWhiteAuto::Table::Row kBalanceWhiteAutoRows[] = {
    {BalanceWhiteAuto_Off, Sdk::BalanceWhiteAuto_Off},
    {BalanceWhiteAuto_Once, Sdk::BalanceWhiteAuto_Once},
    {BalanceWhiteAuto_Continuous, Sdk::BalanceWhiteAuto_Continuous},
};

}  // namespace

const AcquisitionMode::Table AcquisitionMode::kTable{kAcquisitionModeRows};
const ExposureMode::Table ExposureMode::kTable{kExposureModeRows};
const PixelFormat::Table PixelFormat::kTable{kPixelFormatRows};
const BalanceWhiteAuto::Table BalanceWhiteAuto::kTable{kBalanceWhiteAutoRows};

}  // namespace Orvane::Parameters::Ieee1394
