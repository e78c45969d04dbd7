#pragma once

// The containers' two uses of the printing layer, kept in one place.
// Stand-ins until printing exists: verbose output reads as off, so verbose-only warnings stay
// silent, and error lines go to standard error.

// Whether verbose-only warnings are wanted (stand-in for is_verbose_output_enabled).
bool container_verbose_output();

// Prints one error line (stand-in for print_error_text).
void container_print_error(const char *p_text);
