#pragma once
// The most-used sub-accounts of the company year (ff), as both of their windows read them.

#include <QString>
#include <functional>

struct RecPc;

// Calls voce for every entry of ff, in account-number order, whose account the chart still
// holds: its number, its count of picks and the account's chart entry. An entry whose account
// is gone stays in the file, unlisted. ff is opened and closed around the reading. False when a
// read failed (reported): the reading ends there, and what it gave is not the whole list.
bool LeggiFacili(
    const std::function<void(const QString& numero, double utilizzi, const RecPc& conto)>& voce);
