#pragma once
// The archive's own order for a batched reading (vmx::Lettura).

namespace vmx {

// The index argument of a Lettura that reads the records in the order the archive keeps them (the
// order they were inserted in; a rewrite keeps a record's place), for a job that goes through a
// whole archive and finds its records by their keys itself: it reads the file's pages one after
// another, where a walk on an index seeks each record apart. A start or an end by value (`da`,
// `fino`) has no meaning there: the reading then answers ASSENTE.
inline constexpr int kOrdineArchivio = -1;

} // namespace vmx
