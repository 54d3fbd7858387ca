// lineacle-build-sample: writes LNACLE.DB1 and LNACLE.DB2 from the readable
// sample family source.
int main() { return 0; }
