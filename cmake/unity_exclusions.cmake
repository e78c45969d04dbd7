# Sources left out of the unity batches. Each defines file-scope names (helpers, constants, test
# types in anonymous namespaces) that another source of its folder defines too; a file leaves this
# list once its names are made unique (see docs/building.md).
