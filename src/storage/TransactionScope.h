#pragma once

#include "storage/FormBaseData.h"

// Rolls back on scope exit unless committed, so a failed save never leaves a transaction open.
class TTransactionScope {
public:
    explicit TTransactionScope(TFormBaseData& data) : FData(data) { FData.BeginTrans(); }
    ~TTransactionScope() {
        if (FDone) return;
        try {
            FData.RollbackTrans();
        } catch (...) {
        }
    }
    void Commit() {
        FData.CommitTrans();
        FDone = true;
    }
    TTransactionScope(const TTransactionScope&) = delete;
    TTransactionScope& operator=(const TTransactionScope&) = delete;

private:
    TFormBaseData& FData;
    bool FDone = false;
};
