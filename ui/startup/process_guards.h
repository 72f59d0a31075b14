// SPDX-License-Identifier: MIT
#pragma once

namespace velkrin {

// Guards for the whole run, whatever part of the program meets the trouble: safe standard
// descriptors; one allocation arena for all threads; a plain message and exit status 1 at once
// when memory runs out, when the toolkit reports an allocation it could not make, or when the
// system will not start a thread the toolkit needs.
// Call first of all, before anything opens a file.
void MakeProcessSafe();

// A plain message and exit status 1 when the address space is limited below what a start
// needs. Call once --help and --version are answered: they need far less.
void RefuseShortAddressSpace();

} // namespace velkrin
