#pragma once
// The record manager's code of a failed system call, for the lock file and the archive files.

namespace vmx {

// By the call's errno: a permission refused is 13 like a lock held elsewhere, a file that cannot
// be opened for another reason 14 unless it is a full disk (11), memory (12) or too many files
// (18).
int CodiceErrno(int errore);

} // namespace vmx
