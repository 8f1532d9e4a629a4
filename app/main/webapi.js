// SPDX-License-Identifier: GPL-3.0-or-later
// globalThis.tav4, the command line in a page or in node: run(args) runs tav4 with the
// arguments (an array of strings, as after "tav4") and returns {status, stdout, stderr}. The
// files that a run names live in the in-memory file system, reached through `files`; `ready`
// resolves once the program is loaded.
(function () {
    const decoder = new TextDecoder('utf-8');
    let markReady;
    const ready = new Promise((resolve) => {
        markReady = resolve;
    });
    const folder = '/tav4';
    const start = () => {
        FS.mkdir(folder);
        FS.chdir(folder);
        markReady(globalThis.tav4);
    };
    if (runtimeInitialized) {
        start();
    } else {
        const previous = Module.onRuntimeInitialized;
        Module.onRuntimeInitialized = () => {
            if (previous)
                previous();
            start();
        };
    }

    function bytes(pointer, size) {
        return HEAPU8.slice(pointer, pointer + size);
    }

    function run(args) {
        const argv = ['tav4', ...args.map(String)];
        const pointers = argv.map((text) => {
            const size = lengthBytesUTF8(text) + 1;
            const pointer = _malloc(size);
            stringToUTF8(text, pointer, size);
            return pointer;
        });
        const array = _malloc(4 * (argv.length + 1));
        pointers.forEach((pointer, i) => {
            HEAPU32[(array >> 2) + i] = pointer;
        });
        HEAPU32[(array >> 2) + argv.length] = 0;
        let status;
        try {
            status = _tav4_run(argv.length, array);
        } finally {
            pointers.forEach((pointer) => _free(pointer));
            _free(array);
        }
        return {
            status,
            stdout: decoder.decode(bytes(_tav4_output(), _tav4_output_size())),
            stderr: decoder.decode(bytes(_tav4_errors(), _tav4_errors_size())),
        };
    }

    // The run's folder: files by bare name, as the command line names them.
    const files = {
        write(name, data) {
            FS.writeFile(`${folder}/${name}`, data);
        },
        // The bytes of a file, or null when there is none.
        read(name) {
            try {
                return FS.readFile(`${folder}/${name}`);
            } catch (error) {
                return null;
            }
        },
        remove(name) {
            try {
                FS.unlink(`${folder}/${name}`);
            } catch (error) {
                // already gone
            }
        },
        list() {
            return FS.readdir(folder).filter((name) => name !== '.' && name !== '..');
        },
    };

    globalThis.tav4 = { run, files, ready };
})();
