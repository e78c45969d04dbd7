# The two entry points of the README. Each installs what it needs, configures, builds and runs.
.PHONY: run test bench fuzz clean

run:
	@tools/setup.sh run
	@cmake --preset release >/dev/null
	@cmake --build --preset release
	@# The executable finds its project beside itself: the sample is staged next to a hard link.
	@rm -rf build/release/sample && mkdir -p build/release/sample
	@cp -r samples/hello/. build/release/sample/
	@ln -f build/release/orvel build/release/sample/orvel
	@cd build/release/sample && ./orvel --headless --quit-after 60

test:
	@tools/setup.sh test
	@tools/build_and_test.sh

bench:
	@tools/setup.sh bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@for b in build/bench/bench/*_bench; do "$$b"; done

fuzz:
	@tools/setup.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

clean:
	rm -rf build
