#pragma once
// The key/value parameters of STATION..tbNurseSetup (rows with status '1').
// Read-only for the program; LoadSettings reloads them.
#include <QString>

class clsParameters {
public:
    int PortableAmount() const { return portableAmount_; }          // RadioPortableAmount
    QString OXTankItemCode() const { return oxTankItemCode_; }      // CCUOXTankItemCode
    bool ChkUnpaidAssessDOrder() const { return flags_[0]; }
    bool EnableHMORate() const { return flags_[1]; }                 // EnableCCUHMORate
    bool DisableRoomTransferNotice() const { return flags_[2]; }
    bool HideCSPHRequestAmt() const { return flags_[3]; }            // NurseHideCSPHRequestAmt
    bool UseICURatePostCharge() const { return flags_[4]; }          // CCUUseICURatePostCharge
    bool UseICURatesClinical() const { return flags_[5]; }
    bool ClinAssessRequireDx() const { return flags_[6]; }
    bool HidePackageItemPrice() const { return flags_[7]; }
    bool OnlyShowPackageCSlip() const { return flags_[8]; }
    bool DontMixPackages() const { return flags_[9]; }
    bool NoDirectReturnSupplies() const { return flags_[10]; }
    bool NoPackageRevoke() const { return flags_[11]; }
    bool NoPackageItemExclude() const { return flags_[12]; }
    bool DisablePackageIfNotTagged() const { return flags_[13]; }
    bool DisableAutoUCaseHBPS() const { return flags_[14]; }
    bool InventoryRoomClassRate() const { return flags_[15]; }

    // Resets the parameters and reads them again. A flag is on when one of
    // its rows holds exactly "1"; for the item code and the amount the last
    // non-empty row wins; a non-numeric amount is skipped. Keys match with
    // case. Raises db::Error when the table cannot be read.
    void LoadParameters();

    // True, after telling the nurse, when the current admission's account is
    // already closed (billing date set).
    bool PatientBilled();

    static constexpr int FlagCount = 16;
    // The keys of the sixteen flags, in the order of the flag accessors.
    static const char* const FlagKeys[FlagCount];

private:
    int portableAmount_ = 0;
    QString oxTankItemCode_;
    bool flags_[FlagCount] = {};
};

// The one instance of the program.
extern clsParameters Parameters;
