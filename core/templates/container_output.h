#pragma once

// The containers' two uses of the printing layer, kept out of their headers so that those stay light.

// Whether verbose-only warnings are wanted (is_verbose_output_enabled).
bool container_verbose_output();

// Prints one error line (print_error_text).
void container_print_error(const char *p_text);
