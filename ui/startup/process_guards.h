#pragma once

namespace velkrin {

// Guards for the whole run, whatever part of the program meets the trouble: safe standard
// descriptors; a plain message and exit status 1 at once when the address space is limited
// below what a start needs, and when memory runs out, when the toolkit reports
// an allocation it could not make, or when the system will not start a thread the toolkit needs.
// Call first of all, before anything opens a file.
void MakeProcessSafe();

} // namespace velkrin
